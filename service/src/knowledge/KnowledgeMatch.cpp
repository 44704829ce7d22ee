/*
 * Turns a mail into a full-text query, lets SQLite's FTS5 put candidates forward by bm25, then
 * reorders them in memory and returns them as JSON. The match functions supply only their SQL and
 * a row reader; rankedRows does the rest and relies on column 0 being the bm25 value and column 1
 * the headline. Query, mail and headline words all pass through addWords, so both sides of a
 * comparison are filtered alike. The chunk and website writers store a row first and then index it
 * under that row's seq, the key the match queries join on.
 */
#include "knowledge/KnowledgeMatch.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cctype>
#include <string_view>
#include <vector>

#include "assistant/text_tools.h"
#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "knowledge/KnowledgeStore.h"

namespace norva::knowledge {

namespace {

// Counts kept words only, so stop words, short words and repeats use up none of it.
constexpr std::size_t maxWords = 48;
// Measured in bytes, not letters: "øl" is three bytes in UTF-8 and passes, "is" is two and does
// not.
constexpr std::size_t minWordBytes = 3;
// Rows bm25 puts forward before the blend reorders them.
constexpr std::int64_t candidatePool = 25;
// The blend: how much the question or heading counts against the text's bm25 evidence.
constexpr double headlineWeight = 0.55;

// Words that every mail has and that say nothing about its matter, Danish and English: greetings,
// closings and the small words of a question.
constexpr std::array<std::string_view, 96> stopWords{
    "and", "are", "but", "can", "for", "from", "have", "hello", "here", "how", "please", "regards",
    "thank", "thanks", "that", "the", "this", "was", "what", "when", "will", "with", "you", "your",
    "best", "dear", "would", "could", "about", "there", "they", "our", "alle", "at", "bedste",
    "den", "der", "det", "din", "dit", "du", "efter", "eller", "en", "er", "for", "fra", "hej",
    "har", "hvad", "hvis", "hvor", "ikke", "jeg", "kan", "med", "mig", "mvh", "og", "om", "på",
    "til", "tak", "vil", "mange", "hilsner", "hilsen", "venlig", "venligst", "igen", "kind", "also",
    "just", "hvordan", "nogen", "noget", "skal", "bare", "very", "many", "hi", "sig", "ved", "vores", "jeres", "hvornår", "hvilke", "hvilken",
    "hvorfor", "which", "where", "why", "their", "vi", "os", "kunne"};

bool isStopWord(std::string_view word) {
  return std::find(stopWords.begin(), stopWords.end(), word) != stopWords.end();
}

// Appends to whatever `words` already holds, so calls that share a vector also share the duplicate
// check and the cap. Order of first appearance is kept.
void addWords(std::string_view text, std::vector<std::string>& words) {
  std::string current;
  const auto finish = [&] {
    if (current.size() >= minWordBytes && words.size() < maxWords) {
      // Lowered before both lookups, because the stop list is in lower case and "Pris" and "pris"
      // should count as one word.
      auto word = assistant::toLower(current);
      if (!isStopWord(word) && std::find(words.begin(), words.end(), word) == words.end()) {
        words.push_back(std::move(word));
      }
    }
    // Also runs for a rejected word; otherwise its letters would stick to the front of the next
    // one.
    current.clear();
  };
  for (const char letter : text) {
    // A plain char may be negative, which std::isalnum does not accept and which would make the
    // comparison with 0x80 fail.
    const auto byte = static_cast<unsigned char>(letter);
    // ASCII letters and digits and every UTF-8 byte belong to words; quotes, stars and the other
    // signs of the full-text syntax never reach the expression.
    if (byte >= 0x80 || std::isalnum(byte) != 0) {
      current += letter;
    } else {
      finish();
    }
  }
  // A text that ends in a letter has no separator after its last word, so that word is closed
  // here.
  finish();
}

// A word without its last two bytes (an inflection's usual length), keeping at least five, cut
// on a letter boundary.
std::string searchPrefix(const std::string& word) {
  // "levering" has eight bytes and gives "leveri", "nulstille" has nine and gives "nulstil"; words
  // of up to six bytes stay whole.
  std::size_t end = word.size() >= 7 ? word.size() - 2 : word.size();
  while (end > 0 && end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) --end;
  return word.substr(0, std::max<std::size_t>(end, std::min<std::size_t>(word.size(), 5)));
}

// Words compared by their first five bytes (on a letter boundary), so that "leveringstiden" meets
// "Levering" and "prices" meets "price".
std::string stemOf(const std::string& word) {
  if (word.size() <= 5) return word;
  // The cut moves forward to the end of a letter, so a stem can exceed five bytes: in "forsøg" the
  // fifth byte is the first half of "ø", and the stem becomes "forsø".
  std::size_t end = 5;
  while (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) ++end;
  return word.substr(0, end);
}

std::vector<std::string> stemsOf(std::string_view text) {
  std::vector<std::string> words;
  addWords(text, words);
  // Stems are cut only after filtering, since the stop list holds whole words. Duplicates are not
  // removed again: "levering" and "leveringstid" both become "lever" and stay as two entries.
  for (auto& word : words) word = stemOf(word);
  return words;
}

// How much of the question or heading the mail asks about: the share of its meaningful words
// that the mail uses.
double headlineCoverage(const std::string& headline, const std::vector<std::string>& mailStems) {
  const auto stems = stemsOf(headline);
  // A headline made up of stop words and short words has nothing to compare, and the division
  // below would be by zero.
  if (stems.empty()) return 0.0;
  const auto found = std::count_if(stems.begin(), stems.end(), [&](const std::string& stem) {
    return std::find(mailStems.begin(), mailStems.end(), stem) != mailStems.end();
  });
  // For "Levering til Norge" the stems are "lever" and "norge"; a mail that mentions only
  // "leveringstid" covers one of two, 0.5.
  return static_cast<double>(found) / static_cast<double>(stems.size());
}

// Candidates by bm25 (first column), their headline in the second; the rest is the answer's.
// `sql` binds the expression, then the caller (as `bindVisible` when `shared`, else user and
// tenant), then the row limit.
nlohmann::json rankedRows(Connection& connection, const std::string& sql, const Identity& identity,
                          const MatchText& text, bool shared,
                          const std::function<nlohmann::json(const Query&)>& readRow) {
  nlohmann::json matches = nlohmann::json::array();
  const auto expression = matchExpression(text);
  // A mail without usable words never reaches the database and gets the empty array.
  if (expression.empty()) return matches;
  const auto limit = std::clamp<std::int64_t>(text.limit, 1, 50);
  // Subject and body are stemmed separately, so each has its own cap of words here, while
  // matchExpression lets them share one.
  auto mailStems = stemsOf(text.subject);
  for (auto& stem : stemsOf(text.body)) mailStems.push_back(std::move(stem));
  auto rows = connection.query(sql);
  rows.bind(expression);
  if (shared) {
    bindVisible(rows, identity);
  } else {
    rows.bind(identity.userId).bind(identity.tenantId);
  }
  // Fetches more rows than are returned, so that a good headline can lift a row with middling
  // bm25: a limit of 5 reads 25 rows, a limit of 10 reads 50. A row outside this pool cannot come
  // back, however well its headline fits.
  rows.bind(std::max<std::int64_t>(limit * 5, candidatePool));
  struct Ranked {
    double score;
    double bm25;
    nlohmann::json match;
  };
  std::vector<Ranked> ranked;
  while (rows.step()) {
    const auto bm25 = rows.real(0);
    auto match = readRow(rows);
    // Column 1 is read again here for the comparison, so every query passed in must select its
    // headline second.
    const double score = blendedScore(bm25, headlineCoverage(rows.text(1), mailStems));
    match["match_score"] = score;
    ranked.push_back({score, bm25, std::move(match)});
  }
  // A lower bm25 is the better one, hence the opposite directions. Rows equal in both keep the
  // order of the query, which ends on seq, so repeated calls answer alike.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return a.score != b.score ? a.score > b.score : a.bm25 < b.bm25;
  });
  for (auto& entry : ranked) {
    if (static_cast<std::int64_t>(matches.size()) >= limit) break;
    matches.push_back(std::move(entry.match));
  }
  return matches;
}

}  // namespace

std::vector<std::string> contentStems(std::string_view text) { return stemsOf(text); }

// Subject words come first and take their places under the cap before the body. "Levering" with
// the body "Hvad er jeres pris?" gives "leveri"* OR "pris", quotes included.
std::string matchExpression(const MatchText& text) {
  std::vector<std::string> words;
  addWords(text.subject, words);
  addWords(text.body, words);
  std::string expression;
  for (const auto& word : words) {
    if (!expression.empty()) expression += " OR ";
    // Long words as prefixes without their last letters, so that "levering" finds "leveringstid"
    // and "nulstille" finds "nulstilling"; short ones whole.
    expression += '"' + (word.size() >= 5 ? searchPrefix(word) + "\"*" : word + "\"");
  }
  return expression;
}

// A bm25 of -1 gives 0.5 and -3 gives 0.75; zero or a positive value gives 0.
double matchScore(double bm25) {
  const double evidence = std::max(0.0, -bm25);
  return evidence / (1.0 + evidence);
}

double blendedScore(double bm25, double headlineCoverage) {
  return std::clamp(headlineWeight * std::clamp(headlineCoverage, 0.0, 1.0) + (1.0 - headlineWeight) * matchScore(bm25),
                    0.0, 1.0);
}

// The first indexed column weighs double in bm25. The same weights stand in the SELECT and the
// ORDER BY and must change together, or the pool would be chosen by another measure than the one
// blended.
nlohmann::json matchFaqs(Connection& connection, const Identity& identity, const MatchText& text) {
  return rankedRows(connection,
                    "SELECT bm25(faq_search, 2.0, 1.0, 1.0), f.question, f.id, f.answer_template, f.category "
                    "FROM faq_search JOIN faq_templates f ON f.seq = faq_search.rowid "
                    "WHERE faq_search MATCH ? AND f.enabled = 1 AND f.is_active = 1 AND " +
                        std::string(faqVisibleToCaller) + " ORDER BY bm25(faq_search, 2.0, 1.0, 1.0), f.seq LIMIT ?",
                    identity, text, true, [](const Query& row) {
                      return nlohmann::json{{"id", row.text(2)},
                                            {"question", row.text(1)},
                                            {"answer_template", row.text(3)},
                                            {"category", row.isNull(4) ? nlohmann::json(nullptr) : nlohmann::json(row.text(4))}};
                    });
}

// The inner join on documents carries both the enabled check and the visibility condition, so a
// chunk without a document row is never found.
nlohmann::json matchKnowledge(Connection& connection, const Identity& identity, const MatchText& text) {
  return rankedRows(connection,
                    "SELECT bm25(knowledge_search, 2.0, 1.0), k.title, k.id, k.document_id, k.content, k.chunk_index, "
                    "d.filename, d.file_type FROM knowledge_search "
                    "JOIN knowledge_chunks k ON k.seq = knowledge_search.rowid "
                    "JOIN knowledge_documents d ON d.id = k.document_id "
                    "WHERE knowledge_search MATCH ? AND d.enabled = 1 AND " +
                        std::string(documentVisibleToCaller) +
                        " ORDER BY bm25(knowledge_search, 2.0, 1.0), k.seq LIMIT ?",
                    identity, text, true, [](const Query& row) {
                      // Both the shortened snippet and the full content come from column 4. A
                      // missing file type is passed on as JSON null rather than as an empty
                      // string.
                      return nlohmann::json{{"id", row.text(2)},
                                            {"document_id", row.text(3)},
                                            {"title", row.text(1)},
                                            {"snippet", assistant::shorten(row.text(4), 400)},
                                            {"content", row.text(4)},
                                            {"chunk_index", row.integer(5)},
                                            {"filename", row.text(6)},
                                            {"file_type", row.isNull(7) ? nlohmann::json(nullptr) : nlohmann::json(row.text(7))}};
                    });
}

// Passes false for `shared`: the two plain placeholders for user and tenant limit this store to
// the caller's own rows. Passages with no source_id take part as well.
nlohmann::json matchWebsite(Connection& connection, const Identity& identity, const MatchText& text) {
  return rankedRows(connection,
                    "SELECT bm25(website_search, 2.0, 1.0), w.page_title, w.id, w.page_url, w.chunk_text, "
                    "w.category FROM website_search JOIN website_passages w ON w.seq = website_search.rowid "
                    "WHERE website_search MATCH ? AND w.user_id = ? AND w.tenant_id = ? "
                    // A disabled website source keeps its passages but lends none of them.
                    "AND (w.source_id IS NULL OR w.source_id IN (SELECT id FROM website_sources WHERE enabled = 1)) "
                    "ORDER BY bm25(website_search, 2.0, 1.0), w.seq LIMIT ?",
                    identity, text, false, [](const Query& row) {
                      return nlohmann::json{{"id", row.text(2)},
                                            {"page_url", row.text(3)},
                                            {"page_title", row.text(1)},
                                            {"chunk_text", row.text(4)},
                                            {"category", row.text(5)}};
                    });
}

// An unknown id, a disabled document and one the caller may not see all give nullopt, so the
// caller cannot tell them apart.
std::optional<Passage> knowledgePassage(Connection& connection, const Identity& identity, const std::string& id) {
  auto row = connection.query(
      "SELECT k.id, k.document_id, k.title, k.content FROM knowledge_chunks k "
      "JOIN knowledge_documents d ON d.id = k.document_id WHERE k.id = ? AND d.enabled = 1 AND " +
      std::string(documentVisibleToCaller));
  // The id is bound first because its placeholder precedes those of the visibility condition.
  bindVisible(row.bind(id), identity);
  if (!row.step()) return std::nullopt;
  return Passage{row.text(0), row.text(1), row.text(2), row.text(3)};
}

std::optional<Passage> websitePassage(Connection& connection, const Identity& identity, const std::string& id) {
  auto row = connection.query(
      "SELECT id, page_url, page_title, chunk_text FROM website_passages WHERE id = ? AND user_id = ? AND tenant_id = ?");
  // Both user and tenant must match; knowing an id is not enough to read another user's passage.
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  return Passage{row.text(0), row.text(1), row.text(2), row.text(3)};
}

namespace {

// Looks up the seq of the row with this id, so the row must be inserted before the call. The table
// name is joined into the SQL because a placeholder cannot stand for one; callers pass literals.
std::int64_t lastSeq(Connection& connection, const char* table, const std::string& id) {
  auto row = connection.query(std::string("SELECT seq FROM ") + table + " WHERE id = ?");
  row.bind(id).step();
  return row.integer(0);
}

}  // namespace

std::string addFaqTemplate(Connection& connection, const Identity& identity, const std::string& question,
                           const std::string& answerTemplate, TimePoint now) {
  // Storing is left to createFaq, so unlike the two writers below this one adds no search row
  // itself.
  return createFaq(connection, identity, {question, answerTemplate, std::nullopt, {}, true, "manual"}, now)["id"];
}

std::string addKnowledgeChunk(Connection& connection, const Identity& identity, const std::string& documentId,
                              const std::string& title, const std::string& content, TimePoint now,
                              std::int64_t chunkIndex) {
  const auto id = newId();
  const auto time = formatIsoTime(now);
  // A passage written without its document gets one, named after the passage.
  connection
      .query("INSERT OR IGNORE INTO knowledge_documents (id, tenant_id, user_id, filename, source, chunk_count, "
             "created_at, updated_at) VALUES (?, ?, ?, ?, 'manual', 1, ?, ?)")
      .bind(documentId).bind(identity.tenantId).bind(identity.userId).bind(title).bind(time).bind(time).run();
  // Comes after the document insert, which leaves an existing document as it is, so several chunks
  // can be added under one documentId.
  connection
      .query("INSERT INTO knowledge_chunks (id, document_id, tenant_id, user_id, title, content, chunk_index, "
             "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(id).bind(documentId).bind(identity.tenantId).bind(identity.userId).bind(title).bind(content)
      .bind(chunkIndex).bind(time).run();
  // The rowid must equal the chunk's seq, since matchKnowledge joins on it; without this row the
  // chunk is stored but never matched.
  connection.query("INSERT INTO knowledge_search (rowid, title, content) VALUES (?, ?, ?)")
      .bind(lastSeq(connection, "knowledge_chunks", id)).bind(title).bind(content).run();
  return id;
}

std::string addWebsitePassage(Connection& connection, const Identity& identity, const std::string& pageUrl,
                              const std::string& pageTitle, const std::string& chunkText,
                              const std::string& category, TimePoint now) {
  const auto id = newId();
  connection
      .query("INSERT INTO website_passages (id, tenant_id, user_id, page_url, page_title, chunk_text, category, "
             "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(id).bind(identity.tenantId).bind(identity.userId).bind(pageUrl).bind(pageTitle).bind(chunkText)
      .bind(category).bind(formatIsoTime(now)).run();
  // Title and text go in the order that the bm25 weights 2.0 and 1.0 in matchWebsite expect, under
  // the seq of the passage just stored.
  connection.query("INSERT INTO website_search (rowid, title, content) VALUES (?, ?, ?)")
      .bind(lastSeq(connection, "website_passages", id)).bind(pageTitle).bind(chunkText).run();
  return id;
}

}  // namespace norva::knowledge
