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

namespace norva::knowledge {

namespace {

constexpr std::size_t maxWords = 48;
constexpr std::size_t minWordBytes = 3;

// Words that every mail has and that say nothing about its matter, Danish and English.
constexpr std::array<std::string_view, 64> stopWords{
    "and", "are", "but", "can", "for", "from", "have", "hello", "here", "how", "please", "regards",
    "thank", "thanks", "that", "the", "this", "was", "what", "when", "will", "with", "you", "your",
    "best", "dear", "would", "could", "about", "there", "they", "our", "alle", "at", "bedste",
    "den", "der", "det", "din", "dit", "du", "efter", "eller", "en", "er", "for", "fra", "hej",
    "har", "hvad", "hvis", "hvor", "ikke", "jeg", "kan", "med", "mig", "mvh", "og", "om", "på",
    "til", "tak", "vil"};

bool isStopWord(std::string_view word) {
  return std::find(stopWords.begin(), stopWords.end(), word) != stopWords.end();
}

void addWords(std::string_view text, std::vector<std::string>& words) {
  std::string current;
  const auto finish = [&] {
    if (current.size() >= minWordBytes && words.size() < maxWords) {
      auto word = assistant::toLower(current);
      if (!isStopWord(word) && std::find(words.begin(), words.end(), word) == words.end()) {
        words.push_back(std::move(word));
      }
    }
    current.clear();
  };
  for (const char letter : text) {
    const auto byte = static_cast<unsigned char>(letter);
    // ASCII letters and digits and every UTF-8 byte belong to words; quotes, stars and the other
    // signs of the full-text syntax never reach the expression.
    if (byte >= 0x80 || std::isalnum(byte) != 0) {
      current += letter;
    } else {
      finish();
    }
  }
  finish();
}

nlohmann::json rankedRows(Connection& connection, const std::string& sql, const Identity& identity,
                          const MatchText& text,
                          const std::function<nlohmann::json(const Query&)>& readRow) {
  nlohmann::json matches = nlohmann::json::array();
  const auto expression = matchExpression(text);
  if (expression.empty()) return matches;
  auto rows = connection.query(sql);
  rows.bind(expression).bind(identity.userId).bind(identity.tenantId).bind(std::clamp<std::int64_t>(text.limit, 1, 50));
  while (rows.step()) {
    auto match = readRow(rows);
    match["match_score"] = matchScore(rows.real(0));
    matches.push_back(std::move(match));
  }
  return matches;
}

}  // namespace

std::string matchExpression(const MatchText& text) {
  std::vector<std::string> words;
  addWords(text.subject, words);
  addWords(text.body, words);
  std::string expression;
  for (const auto& word : words) {
    if (!expression.empty()) expression += " OR ";
    // Long words as prefixes, so "levering" finds "leveringstid"; short ones whole.
    expression += '"' + word + (word.size() >= 5 ? "\"*" : "\"");
  }
  return expression;
}

double matchScore(double bm25) {
  const double evidence = std::max(0.0, -bm25);
  return evidence / (1.0 + evidence);
}

nlohmann::json matchFaqs(Connection& connection, const Identity& identity, const MatchText& text) {
  return rankedRows(connection,
                    "SELECT bm25(faq_search, 3.0, 1.0), f.id, f.question, f.answer_template "
                    "FROM faq_search JOIN faq_templates f ON f.seq = faq_search.rowid "
                    "WHERE faq_search MATCH ? AND f.user_id = ? AND f.tenant_id = ? "
                    "ORDER BY bm25(faq_search, 3.0, 1.0), f.seq LIMIT ?",
                    identity, text, [](const Query& row) {
                      return nlohmann::json{
                          {"id", row.text(1)}, {"question", row.text(2)}, {"answer_template", row.text(3)}};
                    });
}

nlohmann::json matchKnowledge(Connection& connection, const Identity& identity, const MatchText& text) {
  return rankedRows(connection,
                    "SELECT bm25(knowledge_search, 2.0, 1.0), k.id, k.document_id, k.title, k.content "
                    "FROM knowledge_search JOIN knowledge_chunks k ON k.seq = knowledge_search.rowid "
                    "WHERE knowledge_search MATCH ? AND k.user_id = ? AND k.tenant_id = ? "
                    "ORDER BY bm25(knowledge_search, 2.0, 1.0), k.seq LIMIT ?",
                    identity, text, [](const Query& row) {
                      return nlohmann::json{{"id", row.text(1)},
                                            {"document_id", row.text(2)},
                                            {"title", row.text(3)},
                                            {"snippet", assistant::shorten(row.text(4), 400)}};
                    });
}

nlohmann::json matchWebsite(Connection& connection, const Identity& identity, const MatchText& text) {
  return rankedRows(connection,
                    "SELECT bm25(website_search, 2.0, 1.0), w.id, w.page_url, w.page_title, w.chunk_text, "
                    "w.category FROM website_search JOIN website_passages w ON w.seq = website_search.rowid "
                    "WHERE website_search MATCH ? AND w.user_id = ? AND w.tenant_id = ? "
                    // A disabled website source keeps its passages but lends none of them.
                    "AND (w.source_id IS NULL OR w.source_id IN (SELECT id FROM website_sources WHERE enabled = 1)) "
                    "ORDER BY bm25(website_search, 2.0, 1.0), w.seq LIMIT ?",
                    identity, text, [](const Query& row) {
                      return nlohmann::json{{"id", row.text(1)},
                                            {"page_url", row.text(2)},
                                            {"page_title", row.text(3)},
                                            {"chunk_text", row.text(4)},
                                            {"category", row.text(5)}};
                    });
}

namespace {

std::int64_t lastSeq(Connection& connection, const char* table, const std::string& id) {
  auto row = connection.query(std::string("SELECT seq FROM ") + table + " WHERE id = ?");
  row.bind(id).step();
  return row.integer(0);
}

}  // namespace

std::string addFaqTemplate(Connection& connection, const Identity& identity, const std::string& question,
                           const std::string& answerTemplate, TimePoint now) {
  const auto id = newId();
  connection
      .query("INSERT INTO faq_templates (id, tenant_id, user_id, question, answer_template, created_at) "
             "VALUES (?, ?, ?, ?, ?, ?)")
      .bind(id).bind(identity.tenantId).bind(identity.userId).bind(question).bind(answerTemplate)
      .bind(formatIsoTime(now)).run();
  connection.query("INSERT INTO faq_search (rowid, question, answer) VALUES (?, ?, ?)")
      .bind(lastSeq(connection, "faq_templates", id)).bind(question).bind(answerTemplate).run();
  return id;
}

std::string addKnowledgeChunk(Connection& connection, const Identity& identity, const std::string& documentId,
                              const std::string& title, const std::string& content, TimePoint now) {
  const auto id = newId();
  connection
      .query("INSERT INTO knowledge_chunks (id, document_id, tenant_id, user_id, title, content, created_at) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind(id).bind(documentId).bind(identity.tenantId).bind(identity.userId).bind(title).bind(content)
      .bind(formatIsoTime(now)).run();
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
  connection.query("INSERT INTO website_search (rowid, title, content) VALUES (?, ?, ?)")
      .bind(lastSeq(connection, "website_passages", id)).bind(pageTitle).bind(chunkText).run();
  return id;
}

}  // namespace norva::knowledge
