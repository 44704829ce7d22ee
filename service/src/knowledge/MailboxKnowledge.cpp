/*
 * Turns a mailbox's stored mail into knowledge in two ways: FAQ templates from questions that
 * recur, and one document holding the conversations. Both start from `recentConversations`, whose
 * order by conversation and time the later steps depend on. For FAQs, each incoming question is
 * paired with the next reply, similar questions are grouped by shared word stems, and groups of
 * two or more become templates. Mail is read and worked through first, and the results are then
 * written in a single transaction through the knowledge store.
 */
#include "knowledge/MailboxKnowledge.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "assistant/html_text.h"
#include "assistant/mail_facts.h"
#include "assistant/reply_parts.h"
#include "assistant/text_tools.h"
#include "core/UiText.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "knowledge/Chunking.h"
#include "knowledge/KnowledgeMatch.h"
#include "knowledge/KnowledgeStore.h"

namespace norva::knowledge {

namespace {

using assistant::toLower;
using assistant::trim;

// Two questions are the same when this share of their words (subject included) agree.
constexpr double sameQuestion = 0.5;
constexpr std::size_t maxAnswerBytes = 2000;

// The texts in these constants stand in one fixed order: Danish, English, Norwegian, Swedish,
// German. A new message must follow it.
constexpr UiText noMailText{
    "Der er ingen mails fra denne mailbox endnu. Synkroniser den først.",
    "There is no mail from this mailbox yet. Sync it first.",
    "Det er ingen e-poster fra denne postkassen ennå. Synkroniser den først.",
    "Det finns ingen e-post från den här brevlådan ännu. Synkronisera den först.",
    "Aus diesem Postfach gibt es noch keine E-Mails. Synchronisieren Sie es zuerst."};
// `{count}` and `{pairs}` are filled in by name, so every translation has to keep both
// placeholders spelled exactly like this.
constexpr UiText createdText{
    "{count} FAQ'er oprettet fra {pairs} spørgsmål med dine svar.",
    "{count} FAQs created from {pairs} questions with your answers.",
    "{count} FAQ-er opprettet fra {pairs} spørsmål med dine svar.",
    "{count} FAQ:er skapade från {pairs} frågor med dina svar.",
    "{count} FAQs aus {pairs} Fragen mit Ihren Antworten erstellt."};
constexpr UiText nothingRepeatsText{
    "Ingen spørgsmål gik igen i de scannede mails. Prøv med flere mails.",
    "No question came up more than once in the scanned mail. Try more emails.",
    "Ingen spørsmål gikk igjen i de skannede e-postene. Prøv med flere e-poster.",
    "Ingen fråga återkom i den skannade e-posten. Försök med fler e-postmeddelanden.",
    "Keine Frage kam in den gescannten E-Mails mehrmals vor. Versuchen Sie es mit mehr E-Mails."};

// Mail that says nothing about the business's answers.
constexpr const char* skippedCategories = "('spam', 'phishing', 'newsletter', 'marketing', 'notification')";

struct Mail {
  std::string threadId;
  bool outgoing = false;
  std::string subject;
  std::string fromName;
  std::string fromEmail;
  std::string text;  // own text, quotes removed
  std::string receivedAt;
};

// The plain text body wins; the HTML body is converted only when there is no plain one. Quoted
// text is cut so that an earlier mail is not read again as part of its reply.
std::string ownText(const std::string& text, const std::string& html) {
  return trim(assistant::stripQuotedText(text.empty() ? assistant::htmlToText(html) : text));
}

// Reads the columns of `mailColumns` by position. A mail counts as outgoing by its direction or by
// lying in the 'sent' folder, the same test the reply query uses.
Mail mailOf(const Query& row) {
  return {row.text(0), row.text(1) == "outgoing" || row.text(2) == "sent", row.text(3), row.text(4), row.text(5),
          ownText(row.text(6), row.text(7)), row.text(8)};
}

// A mail without a thread id stands as a conversation of its own under its mail id.
constexpr const char* mailColumns =
    "SELECT COALESCE(thread_id, id), direction, folder, subject, from_name, from_email, body_text, body_html, "
    "received_at FROM emails ";

// The newest incoming mail of the mailbox and, for their conversations, the user's replies.
std::vector<Mail> recentConversations(Connection& connection, const Identity& identity, const MailboxScan& scan) {
  // The limit applies to incoming mail alone; replies are added on top, so the result can hold
  // more mails than `numEmails`.
  auto incoming = connection.query(std::string(mailColumns) +
                                   "WHERE user_id = ? AND tenant_id = ? AND provider = ? AND direction = 'incoming' "
                                   "AND folder NOT IN ('spam', 'trash') AND category NOT IN " + skippedCategories +
                                   " ORDER BY received_at DESC, seq DESC LIMIT ?");
  incoming.bind(identity.userId).bind(identity.tenantId).bind(scan.provider).bind(scan.numEmails);
  std::vector<Mail> mails;
  // A set, so that a conversation with several incoming mails has its replies fetched once and not
  // once per mail.
  std::set<std::string> threads;
  while (incoming.step()) {
    mails.push_back(mailOf(incoming));
    threads.insert(mails.back().threadId);
  }
  for (const auto& thread : threads) {
    auto replies = connection.query(std::string(mailColumns) +
                                    "WHERE user_id = ? AND tenant_id = ? AND provider = ? AND thread_id = ? "
                                    "AND (direction = 'outgoing' OR folder = 'sent') ORDER BY received_at");
    replies.bind(identity.userId).bind(identity.tenantId).bind(scan.provider).bind(thread);
    while (replies.step()) mails.push_back(mailOf(replies));
  }
  // Puts each conversation's mails next to each other, oldest first. `questionAnswerPairs` stops
  // at the first mail of another thread and the import starts a section when the thread changes,
  // so both would break without this. Times are compared as text, which needs timestamps in one
  // sortable format.
  std::stable_sort(mails.begin(), mails.end(), [](const Mail& a, const Mail& b) {
    return a.threadId != b.threadId ? a.threadId < b.threadId : a.receivedAt < b.receivedAt;
  });
  return mails;
}

// `receivedAt` is the time of the reply, not of the question, because it is used to find the
// newest answer. `stems` covers subject and question and is what questions are compared by.
struct Pair {
  std::string question;
  std::string answer;
  std::string receivedAt;
  std::vector<std::string> stems;
};

bool isGreeting(const std::string& line) {
  const auto lower = toLower(line);
  if (line.size() > 60) return false;
  for (const std::string_view greeting : {"hej", "hi", "hello", "dear", "kære", "hallo", "hei", "god morgen",
                                          "goddag", "good morning", "guten tag", "liebe", "lieber"}) {
    if (lower.rfind(greeting, 0) == 0) return true;
  }
  // Catches a greeting that is just a name, such as "Anna,": one word ending in a comma.
  return !line.empty() && line.back() == ',' && line.find(' ') == std::string::npos;
}

// Compares the start of the line, so "Best regards, Anna" counts too. "best," and "thanks," keep
// their comma so that a sentence like "Thanks for the photo" is not taken for the end of the mail.
bool isClosing(const std::string& line) {
  const auto lower = toLower(trim(line));
  for (const std::string_view closing :
       {"med venlig hilsen", "venlig hilsen", "de bedste hilsner", "bedste hilsner", "mvh", "hilsen", "vh",
        "best regards", "kind regards", "regards", "best,", "cheers", "thanks,", "med vennlig hilsen",
        "vennlig hilsen", "med vänliga hälsningar", "vänliga hälsningar", "mit freundlichen grüßen", "viele grüße",
        "beste grüße", "--"}) {
    if (lower.rfind(closing, 0) == 0) return true;
  }
  return false;
}

// The question as a template asks it: the mail's question sentence, with the subject when the
// sentence alone says too little ("Kan du nulstille den?").
std::string questionOf(const Mail& mail) {
  auto question = trim(assistant::firstQuestion(mail.text));
  if (question.empty()) return "";
  if (question.back() != '?') question += '?';
  // Fewer than three content stems is taken as too vague to stand alone. With the subject
  // "Router", a short "Can you reset it?" becomes "Router: Can you reset it?".
  if (contentStems(question).size() < 3) {
    const auto subject = trim(assistant::stripSubjectPrefixes(mail.subject));
    if (!subject.empty()) question = subject + ": " + question;
  }
  return question;
}

// Pairs each incoming question with the first outgoing mail after it in the same conversation. Two
// questions in a row before one reply both get that reply. Needs the order `recentConversations`
// gives.
std::vector<Pair> questionAnswerPairs(const std::vector<Mail>& mails, std::size_t& threadsFound) {
  std::vector<Pair> pairs;
  std::set<std::string> threads;
  for (std::size_t i = 0; i < mails.size(); ++i) {
    if (mails[i].outgoing) continue;
    const auto question = questionOf(mails[i]);
    if (question.empty()) continue;
    for (std::size_t j = i + 1; j < mails.size() && mails[j].threadId == mails[i].threadId; ++j) {
      if (!mails[j].outgoing) continue;
      auto answer = answerFromReply(mails[j].text);
      if (!answer.empty()) {
        threads.insert(mails[i].threadId);
        // The subject is included here even when the question text leaves it out, so short
        // questions on the same topic can still be matched.
        auto stems = contentStems(assistant::stripSubjectPrefixes(mails[i].subject) + " " + question);
        pairs.push_back({question, std::move(answer), mails[j].receivedAt, std::move(stems)});
      }
      // The search ends at the first reply even if no answer text could be taken from it; later
      // replies are not tried.
      break;
    }
  }
  // Counts the conversations that gave at least one pair, not the ones scanned.
  threadsFound = threads.size();
  return pairs;
}

// Shared stems divided by the distinct stems of both lists, from 0 to 1. Lists of 4 and 5 stems
// with 3 in common give 3 / (4 + 5 - 3) = 0.5, which just reaches `sameQuestion`. An empty list
// matches nothing. The count assumes that no stem is repeated within a list.
double overlap(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.empty() || b.empty()) return 0.0;
  const auto shared = std::count_if(a.begin(), a.end(), [&](const std::string& stem) {
    return std::find(b.begin(), b.end(), stem) != b.end();
  });
  const auto all = a.size() + b.size() - static_cast<std::size_t>(shared);
  return static_cast<double>(shared) / static_cast<double>(all);
}

// The common answer for success and failure. The scan is over when this is built, so progress is
// 100 in both cases and `phase` tells them apart. The number created goes out under two keys with
// the same value.
nlohmann::json scanAnswer(bool success, std::size_t scanned, std::size_t threads, std::size_t pairs,
                          std::size_t created, const std::string& message, const std::string& error) {
  nlohmann::json answer{{"success", success},
                        {"emails_scanned", scanned},
                        {"threads_found", threads},
                        {"qa_pairs_found", pairs},
                        {"created_count", created},
                        {"faqs_created", created},
                        {"phase", success ? "completed" : "error"},
                        {"progress_percentage", 100},
                        {"status_message", message}};
  answer["error"] = error.empty() ? nlohmann::json(nullptr) : nlohmann::json(error);
  return answer;
}

}  // namespace

// Keeps the part of a reply between its greeting and its closing: "Hi Anna," / "Yes, until
// Friday." / "Best regards" / "Peter" gives "Yes, until Friday.". The result is empty when nothing
// remains, which callers take as no answer.
std::string answerFromReply(const std::string& replyText) {
  const auto own = trim(assistant::stripQuotedText(replyText));
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The last line has no newline, so its end is set to the text's size; `start` then becomes size
  // + 1 and the loop ends. An empty text still gives one empty line.
  while (start <= own.size()) {
    auto end = own.find('\n', start);
    if (end == std::string::npos) end = own.size();
    lines.push_back(trim(std::string_view(own).substr(start, end - start)));
    start = end + 1;
  }
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  if (first < lines.size() && isGreeting(lines[first])) ++first;
  std::string answer;
  for (std::size_t i = first; i < lines.size(); ++i) {
    // Everything from the closing on is dropped, so names and contact details below it stay out of
    // the answer.
    if (isClosing(lines[i])) break;
    answer += lines[i] + '\n';
  }
  return assistant::shorten(trim(answer), maxAnswerBytes);
}

// Creates a template for each question that recurs in the scanned mail and is not yet among the
// caller's own. Without any mail it reports failure; mail in which nothing recurs is still a
// success, with zero created.
nlohmann::json generateFaqsFromMailbox(Database& database, const Identity& identity, const MailboxScan& scan,
                                       TimePoint now) {
  const auto mails = database.read([&](Connection& connection) { return recentConversations(connection, identity, scan); });
  if (mails.empty()) return scanAnswer(false, 0, 0, 0, 0, "", textIn(noMailText, scan.language));
  std::size_t threadsFound = 0;
  const auto pairs = questionAnswerPairs(mails, threadsFound);

  // Group the questions that come back; a group needs two conversations.
  std::vector<std::vector<const Pair*>> groups;
  // A pair joins the first group whose first member is similar enough, or starts a new one. Later
  // members are not compared, so the outcome depends on the order of the pairs. The groups hold
  // pointers into `pairs`, which must not change while they are in use.
  for (const auto& pair : pairs) {
    auto group = std::find_if(groups.begin(), groups.end(), [&](const std::vector<const Pair*>& members) {
      return overlap(members.front()->stems, pair.stems) >= sameQuestion;
    });
    if (group == groups.end()) {
      groups.push_back({&pair});
    } else {
      group->push_back(&pair);
    }
  }
  std::size_t created = 0;
  database.transaction([&](Connection& connection) {
    for (const auto& group : groups) {
      if (group.size() < 2) continue;
      // The shortest question asks it most generally; the newest reply is the current answer.
      const auto* asked = *std::min_element(group.begin(), group.end(), [](const Pair* a, const Pair* b) {
        return a->question.size() < b->question.size();
      });
      const auto* answered = *std::max_element(group.begin(), group.end(), [](const Pair* a, const Pair* b) {
        return a->receivedAt < b->receivedAt;
      });
      // Skips questions the caller already has, so repeating a scan does not add the same template
      // twice. Being checked inside the transaction, it also sees templates created earlier in
      // this loop.
      if (hasFaqQuestion(connection, identity, asked->question)) continue;
      createFaq(connection, identity, {asked->question, answered->answer, scan.category, {}, true, "mailbox"}, now);
      ++created;
    }
  });
  // Covers incoming mail and the replies fetched with it.
  const auto scanned = mails.size();
  const auto message = created > 0 ? textIn(createdText, scan.language,
                                            {{"count", std::to_string(created)}, {"pairs", std::to_string(pairs.size())}})
                                   : textIn(nothingRepeatsText, scan.language);
  return scanAnswer(true, scanned, threadsFound, pairs.size(), created, message, "");
}

// Writes the conversations into one text, splits it into chunks and stores it as a document that
// takes the place of the previous import.
nlohmann::json importMailboxToKnowledge(Database& database, const Identity& identity, const MailboxScan& scan,
                                        TimePoint now) {
  const auto mails = database.read([&](Connection& connection) { return recentConversations(connection, identity, scan); });
  if (mails.empty()) {
    return {{"success", false}, {"emails_included", 0}, {"chunk_count", 0}, {"error", textIn(noMailText, scan.language)}};
  }
  // One section per conversation, headed by its subject.
  std::string text;
  std::string thread;
  for (const auto& mail : mails) {
    if (mail.text.empty()) continue;
    // The mails are sorted by conversation, so a changed thread id marks the start of a new
    // section. Its heading uses the subject of the first mail in it that has any text.
    if (mail.threadId != thread) {
      thread = mail.threadId;
      const auto subject = trim(assistant::stripSubjectPrefixes(mail.subject));
      text += "\n# " + (subject.empty() ? std::string("(no subject)") : subject) + "\n\n";
    }
    const auto who = mail.fromName.empty() ? mail.fromEmail : mail.fromName;
    // Keeps the first ten characters of the timestamp, leaving off the time of day; a shorter
    // value is taken whole.
    text += who + " (" + mail.receivedAt.substr(0, 10) + "):\n" + mail.text + "\n\n";
  }
  NewDocument document;
  document.filename = "Mailbox (" + scan.provider + ")";
  document.fileType = "email";
  // This value is also the key by which the next import finds this document, so changing its form
  // would leave old imports in place beside new ones.
  document.source = "mailbox:" + scan.provider;
  document.chunks = splitIntoChunks(text, document.filename);
  database.transaction([&](Connection& connection) {
    // A new import of the same mailbox replaces the last one.
    auto earlier = connection.query("SELECT id FROM knowledge_documents WHERE user_id = ? AND tenant_id = ? AND source = ?");
    earlier.bind(identity.userId).bind(identity.tenantId).bind(document.source);
    // The ids are collected before anything is removed, so the query is not still stepping through
    // the table while its rows are deleted.
    std::vector<std::string> ids;
    while (earlier.step()) ids.push_back(earlier.text(0));
    // The returned stored name can be ignored: an import sets none, so there is no file to delete.
    // Removing and storing share one transaction, so the old import goes and the new one arrives
    // together.
    for (const auto& id : ids) removeDocument(connection, identity, id);
    storeDocument(connection, identity, document, now);
  });
  return {{"success", true},
          {"emails_included", mails.size()},
          {"chunk_count", document.chunks.size()},
          {"error", nullptr}};
}

}  // namespace norva::knowledge
