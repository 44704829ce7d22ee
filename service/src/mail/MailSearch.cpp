/*
 * Answers two kinds of full-text search over one user's mail and returns JSON arrays of
 * list-shaped e-mails. smartSearch() gathers ranked candidates, lifts exact subjects to the front,
 * cuts to the limit and only then loads each message and words a reason for the match.
 * searchMailbox() does its work in a single query ordered by date and adds a body preview. Both
 * turn the text into an index expression first and return an empty array when that expression is
 * empty, and both leave out the trash.
 */
#include "mail/MailSearch.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "assistant/html_text.h"
#include "assistant/text_tools.h"
#include "assistant/threads.h"
#include "db/Connection.h"
#include "mail/EmailRecords.h"
#include "mail/SearchTerms.h"

namespace norva::mail {

namespace {

// bm25 weights of the columns subject, sender, summary, body.
constexpr const char* ranking = "bm25(email_search, 10.0, 4.0, 2.0, 1.0)";
// Enough candidates that a subject equal to the query is among them.
constexpr std::int64_t minimumCandidates = 60;
// Limits the words quoted in one reason, not the words searched for.
constexpr std::size_t maxReasonWords = 3;
constexpr std::size_t previewLetters = 500;

enum class Place { exactSubject, subject, sender, summary, body, somewhere };

// exactSubject and somewhere are complete sentences. The other four are prefixes that end in a
// space, because quotedList() output is appended directly.
struct ReasonTexts {
  const char* exactSubject;
  const char* subject;
  const char* sender;
  const char* summary;
  const char* body;
  const char* somewhere;
};

// Built once, on the first call, and shared afterwards. The "da" entry must stay: matchReason()
// falls back to it with at(), which throws when the key is missing.
const std::map<std::string, ReasonTexts>& reasonTexts() {
  static const std::map<std::string, ReasonTexts> texts{
      {"da",
       {"Emnet er præcis det, du søgte efter", "Emnet nævner ", "Afsenderen matcher ",
        "Resuméet nævner ", "Teksten nævner ", "Relevant for din søgning"}},
      {"en",
       {"The subject is exactly what you searched for", "Subject mentions ", "Sender matches ",
        "Summary mentions ", "Text mentions ", "Relevant to your search"}},
      {"no",
       {"Emnet er nøyaktig det du søkte etter", "Emnet nevner ", "Avsenderen samsvarer med ",
        "Sammendraget nevner ", "Teksten nevner ", "Relevant for søket ditt"}},
      {"sv",
       {"Ämnet är exakt det du sökte efter", "Ämnet nämner ", "Avsändaren matchar ",
        "Sammanfattningen nämner ", "Texten nämner ", "Relevant för din sökning"}},
      {"de",
       {"Der Betreff entspricht genau Ihrer Suche", "Betreff erwähnt ", "Absender passt zu ",
        "Zusammenfassung erwähnt ", "Text erwähnt ", "Passend zu Ihrer Suche"}},
  };
  return texts;
}

// Only the text is lower-cased here, so the words should arrive in lower case. Matches keep the
// order of `words`, and those after the third are dropped.
std::vector<std::string> wordsIn(const std::string& text, const std::vector<std::string>& words) {
  const auto lower = assistant::toLower(text);
  std::vector<std::string> found;
  for (const auto& word : words) {
    if (found.size() < maxReasonWords && assistant::containsTerm(lower, word)) found.push_back(word);
  }
  return found;
}

// The words invoice and march become "invoice", "march", each in its own quotes.
std::string quotedList(const std::vector<std::string>& words) {
  std::string list;
  for (const auto& word : words) list += (list.empty() ? "\"" : ", \"") + word + "\"";
  return list;
}

// HTML is converted only when there is no plain text, so a message with both shows its plain
// version.
std::string plainBody(const std::string& bodyText, const std::string& bodyHtml) {
  return bodyText.empty() ? assistant::htmlToText(bodyHtml) : bodyText;
}

// The first place, by weight, where the words were found. The body is read only when the
// words are in none of the short fields: most results are found before it.
std::string matchReason(const nlohmann::json& email, const std::function<std::string()>& readBody,
                        bool exactSubject, const std::vector<std::string>& words, const std::string& language) {
  const auto found = reasonTexts().find(language);
  const auto& texts = found == reasonTexts().end() ? reasonTexts().at("da") : found->second;
  if (exactSubject) return texts.exactSubject;
  // The order of this array is the priority. For the words anna and invoice, a mail from Anna with
  // the subject "Invoice 12" gives only the subject reason with "invoice", since the first place
  // with a match ends the search.
  const std::array<std::pair<std::string, const char*>, 3> places{{
      {email.value("subject", ""), texts.subject},
      {email.value("from_name", "") + " " + email.value("from_email", ""), texts.sender},
      {email.value("summary", ""), texts.summary},
  }};
  for (const auto& [text, prefix] : places) {
    const auto matched = wordsIn(text, words);
    if (!matched.empty()) return prefix + quotedList(matched);
  }
  const auto matched = wordsIn(readBody(), words);
  return matched.empty() ? texts.somewhere : texts.body + quotedList(matched);
}

struct Candidate {
  std::int64_t seq = 0;
  bool exactSubject = false;
};

}  // namespace

nlohmann::json smartSearch(Connection& connection, const Identity& identity, const std::string& text,
                           std::int64_t limit, const std::string& language) {
  nlohmann::json results = nlohmann::json::array();
  const auto expression = anyWordExpression(text);
  if (expression.empty()) return results;

  std::vector<Candidate> candidates;
  // The query and the stored subjects go through the same normalisation, so they are compared in
  // the same form.
  const auto wanted = assistant::normaliseSubject(text);
  {
    // bm25() gives better matches smaller values, so the plain ascending order puts the best
    // first; the date only settles ties.
    auto rows = connection.query(
        std::string("SELECT e.seq, e.subject FROM email_search JOIN emails e ON e.seq = email_search.rowid "
                    "WHERE email_search MATCH ? AND e.user_id = ? AND e.tenant_id = ? AND e.folder != 'trash' "
                    "ORDER BY ") +
        ranking + ", e.received_at DESC LIMIT ?");
    // Fetches more than asked for, so that an exact subject ranked below the limit can still be
    // lifted. A limit of 5 reads up to 60 rows, a limit of 30 up to 90.
    rows.bind(expression).bind(identity.userId).bind(identity.tenantId).bind(std::max(limit * 3, minimumCandidates));
    while (rows.step()) candidates.push_back({rows.integer(0), assistant::normaliseSubject(rows.text(1)) == wanted});
  }
  // Stable, so the ranking survives within the exact subjects and within the rest. The cut must
  // come after this step, or an exact subject further down would be lost.
  std::stable_partition(candidates.begin(), candidates.end(), [](const Candidate& candidate) { return candidate.exactSubject; });
  if (static_cast<std::int64_t>(candidates.size()) > limit) candidates.resize(static_cast<std::size_t>(limit));

  const auto words = searchWords(text);
  for (const auto& candidate : candidates) {
    auto row = connection.query(std::string("SELECT ") + emailColumns + " FROM emails e WHERE e.seq = ?");
    if (!row.bind(candidate.seq).step()) continue;
    auto email = readEmail(row, EmailShape::list, language);
    // Handed over as a function so that the body query runs only if matchReason() calls it. A
    // missing row counts as an empty body.
    const auto readBody = [&connection, seq = candidate.seq] {
      auto bodies = connection.query("SELECT body_text, body_html FROM emails WHERE seq = ?");
      return bodies.bind(seq).step() ? plainBody(bodies.text(0), bodies.text(1)) : std::string();
    };
    email["match_reason"] = matchReason(email, readBody, candidate.exactSubject, words, language);
    results.push_back(std::move(email));
  }
  return results;
}

nlohmann::json searchMailbox(Connection& connection, const Identity& identity, const std::string& text,
                             std::int64_t maxResults, const std::string& language) {
  nlohmann::json results = nlohmann::json::array();
  const auto expression = allWordsExpression(text);
  if (expression.empty()) return results;
  // The index is used only as a filter in the subquery; the order comes from the date, with seq
  // making it definite for messages of the same time.
  auto rows = connection.query(
      std::string("SELECT ") + emailColumns +
      ", e.body_text, e.body_html FROM emails e WHERE e.user_id = ? AND e.tenant_id = ? AND e.folder != 'trash' "
      "AND e.seq IN (SELECT rowid FROM email_search WHERE email_search MATCH ?) "
      "ORDER BY e.received_at DESC, e.seq DESC LIMIT ?");
  rows.bind(identity.userId).bind(identity.tenantId).bind(expression).bind(maxResults);
  while (rows.step()) {
    auto email = readEmail(rows, EmailShape::list, language);
    // The two body columns are appended after the shared column list, so emailColumnCount is the
    // index of body_text and the next one that of body_html. Adding a column between them would
    // shift both.
    email["body_preview"] =
        firstLetters(plainBody(rows.text(emailColumnCount), rows.text(emailColumnCount + 1)), previewLetters);
    results.push_back(std::move(email));
  }
  return results;
}

}  // namespace norva::mail
