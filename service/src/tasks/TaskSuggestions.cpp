/*
 * Turns one e-mail into proposed tasks and records the user's answer to each. The first demand
 * runs the extractor and stores its proposals as 'open' rows; accepting or rejecting moves a row
 * out of that state, and accepting also creates a task through TaskStore. A row in
 * task_extractions marks a message as read, so a new reading starts by deleting that row. Several
 * calls write in more than one step and none opens a transaction, so the caller has to wrap them
 * in one.
 */
#include "tasks/TaskSuggestions.h"

#include <vector>

#include "assistant/task_extraction.h"
#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "mail/Timestamps.h"
#include "tasks/TaskStore.h"

namespace norva::tasks {

namespace {

// Mail nobody asks anything of the user in: lists, offers, alerts, fraud and the user's own.
bool mayHoldRequests(const std::string& category, const std::string& direction) {
  if (direction != "incoming") return false;
  for (const char* hidden : {"newsletter", "marketing", "notification", "spam", "phishing", "sent"}) {
    if (category == hidden) return false;
  }
  // Categories outside the list count as possible requests, so a new kind of mail is read until it
  // is named above.
  return true;
}

// Without a marker row it loads the message, extracts, stores what is new and writes the marker,
// all through the caller's connection.
void extractOnce(Connection& connection, const Identity& identity, const std::string& emailId,
                 const UserTimeZone& zone, TimePoint now) {
  auto seen = connection.query("SELECT 1 FROM task_extractions WHERE email_id = ?");
  if (seen.bind(emailId).step()) return;
  auto email = connection.query(
      "SELECT subject, body_text, received_at, category, direction FROM emails WHERE id = ? AND tenant_id = ? AND "
      "user_id = ?");
  // A message that is not this user's leaves no marker behind.
  if (!email.bind(emailId).bind(identity.tenantId).bind(identity.userId).step()) return;
  // Due dates are worked out from the day the message arrived in the user's zone, not from today.
  // Mail received 2025-03-01T23:30Z counts as 2025-03-02 in Copenhagen. An unreadable timestamp
  // falls back to now.
  const auto receivedAt = mail::parseIsoTime(email.text(2)).value_or(now);
  std::vector<assistant::ExtractedTask> found;
  // Mail that is skipped here still gets its marker below, so it is not looked at again.
  if (mayHoldRequests(email.text(3), email.text(4))) {
    found = assistant::extractTasks(email.text(0), email.text(1), zone.dateOf(receivedAt));
  }
  const auto stamp = formatIsoTime(now);
  for (const auto& task : found) {
    // A proposal the user already answered for this message is not made again.
    auto answered = connection.query("SELECT 1 FROM task_suggestions WHERE email_id = ? AND task_description = ?");
    // The match is on the exact text and ignores status, so a description found twice in one
    // reading is also stored once.
    if (answered.bind(emailId).bind(task.description).step()) continue;
    // The status is left to the column default, 'open', and seq to SQLite, which gives the order
    // the proposals are listed in.
    connection
        .query("INSERT INTO task_suggestions (id, tenant_id, user_id, email_id, task_description, due_date, priority, "
               "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(newId())
        .bind(identity.tenantId)
        .bind(identity.userId)
        .bind(emailId)
        .bind(task.description)
        .bind(task.due ? std::optional(formatCivilDate(*task.due)) : std::nullopt)
        .bind(task.priority)
        .bind(stamp)
        .run();
  }
  connection.query("INSERT INTO task_extractions (email_id, extracted_at) VALUES (?, ?)").bind(emailId).bind(stamp).run();
}

struct Suggestion {
  std::string id;
  std::string description;
  std::optional<std::string> due;
  std::string priority;
  std::string status;
};

// Matching the message as well as the id keeps a suggestion from being answered through another
// e-mail's address. Answered rows are returned too, so callers can tell "already answered" from
// "not found".
std::optional<Suggestion> findSuggestion(Connection& connection, const Identity& identity, const std::string& emailId,
                                         const std::string& id) {
  auto row = connection.query(
      "SELECT id, task_description, due_date, priority, status FROM task_suggestions "
      "WHERE id = ? AND email_id = ? AND tenant_id = ? AND user_id = ?");
  if (!row.bind(id).bind(emailId).bind(identity.tenantId).bind(identity.userId).step()) return std::nullopt;
  return Suggestion{row.text(0), row.text(1), row.optionalText(2), row.text(3), row.text(4)};
}

// The ids are copied out before anything is answered, because answering changes the status this
// query selects on.
std::vector<std::string> openIds(Connection& connection, const Identity& identity, const std::string& emailId) {
  std::vector<std::string> ids;
  auto rows = connection.query(
      "SELECT id FROM task_suggestions WHERE email_id = ? AND tenant_id = ? AND user_id = ? AND status = 'open' "
      "ORDER BY seq");
  rows.bind(emailId).bind(identity.tenantId).bind(identity.userId);
  while (rows.step()) ids.push_back(rows.text(0));
  return ids;
}

}  // namespace

// An owned message without proposals gives an empty array, which differs from the nullopt for an
// unknown message.
std::optional<nlohmann::json> TaskSuggestions::open(Connection& connection, const Identity& identity,
                                                    const std::string& emailId, const UserTimeZone& zone,
                                                    TimePoint now) {
  if (!TaskStore::ownsEmail(connection, identity, emailId)) return std::nullopt;
  extractOnce(connection, identity, emailId, zone, now);
  nlohmann::json list = nlohmann::json::array();
  auto rows = connection.query(
      "SELECT id, task_description, due_date, priority FROM task_suggestions "
      "WHERE email_id = ? AND tenant_id = ? AND user_id = ? AND status = 'open' ORDER BY seq");
  rows.bind(emailId).bind(identity.tenantId).bind(identity.userId);
  while (rows.step()) {
    const auto due = rows.optionalText(2);
    list.push_back({{"id", rows.text(0)},
                    {"task_description", rows.text(1)},
                    {"due_date", due ? nlohmann::json(*due) : nlohmann::json(nullptr)},
                    {"priority", rows.text(3)}});
  }
  return list;
}

// Only open rows are dropped. With two open proposals and one rejected, the two go and the
// rejected one stays, so extractOnce skips its text if it turns up again.
bool TaskSuggestions::extractAgain(Connection& connection, const Identity& identity, const std::string& emailId,
                                   const UserTimeZone& zone, TimePoint now) {
  if (!TaskStore::ownsEmail(connection, identity, emailId)) return false;
  // This filters by message alone; the ownership check above is what limits it to the user's rows.
  connection.query("DELETE FROM task_suggestions WHERE email_id = ? AND status = 'open'").bind(emailId).run();
  // With the marker still in place extractOnce would return at once and the message would be left
  // without open proposals.
  connection.query("DELETE FROM task_extractions WHERE email_id = ?").bind(emailId).run();
  extractOnce(connection, identity, emailId, zone, now);
  return true;
}

SuggestionOutcome TaskSuggestions::accept(Connection& connection, const Identity& identity, const std::string& emailId,
                                          const std::string& suggestionId, TimePoint now, std::string* taskId) {
  if (!TaskStore::ownsEmail(connection, identity, emailId)) return SuggestionOutcome::emailNotFound;
  const auto suggestion = findSuggestion(connection, identity, emailId, suggestionId);
  if (!suggestion) return SuggestionOutcome::notFound;
  if (suggestion->status != "open") return SuggestionOutcome::answered;
  NewTask task;
  task.title = titleFromDescription(suggestion->description);
  task.description = suggestion->description;
  // Proposals carry whole days only, so due.at stays unset.
  if (suggestion->due) task.due.date = suggestion->due;
  task.priority = suggestion->priority;
  // This link is what tasksOf searches by.
  task.sourceEmailId = emailId;
  task.category = "email";
  // The task comes first because the suggestion row stores its id.
  const auto id = TaskStore::create(connection, identity, task, now);
  connection.query("UPDATE task_suggestions SET status = 'accepted', task_id = ? WHERE id = ?")
      .bind(id)
      .bind(suggestion->id)
      .run();
  if (taskId) *taskId = id;
  return SuggestionOutcome::done;
}

SuggestionOutcome TaskSuggestions::reject(Connection& connection, const Identity& identity, const std::string& emailId,
                                          const std::string& suggestionId) {
  if (!TaskStore::ownsEmail(connection, identity, emailId)) return SuggestionOutcome::emailNotFound;
  const auto suggestion = findSuggestion(connection, identity, emailId, suggestionId);
  if (!suggestion) return SuggestionOutcome::notFound;
  if (suggestion->status != "open") return SuggestionOutcome::answered;
  // The row is kept rather than deleted: its text is what stops a later reading from proposing the
  // same task.
  connection.query("UPDATE task_suggestions SET status = 'rejected' WHERE id = ?").bind(suggestion->id).run();
  return SuggestionOutcome::done;
}

std::optional<int> TaskSuggestions::acceptAll(Connection& connection, const Identity& identity,
                                              const std::string& emailId, const UserTimeZone& zone, TimePoint now) {
  // Calling open first makes sure an unread message is extracted before its proposals are
  // answered.
  if (!open(connection, identity, emailId, zone, now)) return std::nullopt;
  const auto ids = openIds(connection, identity, emailId);
  for (const auto& id : ids) accept(connection, identity, emailId, id, now);
  return static_cast<int>(ids.size());
}

std::optional<int> TaskSuggestions::rejectAll(Connection& connection, const Identity& identity,
                                              const std::string& emailId, const UserTimeZone& zone, TimePoint now) {
  if (!open(connection, identity, emailId, zone, now)) return std::nullopt;
  const auto ids = openIds(connection, identity, emailId);
  for (const auto& id : ids) reject(connection, identity, emailId, id);
  return static_cast<int>(ids.size());
}

nlohmann::json TaskSuggestions::tasksOf(Connection& connection, const Identity& identity, const std::string& emailId) {
  nlohmann::json list = nlohmann::json::array();
  auto rows = connection.query(
      "SELECT id FROM tasks WHERE source_email_id = ? AND tenant_id = ? AND user_id = ? AND deleted_at IS NULL "
      "ORDER BY seq");
  rows.bind(emailId).bind(identity.tenantId).bind(identity.userId);
  std::vector<std::string> ids;
  while (rows.step()) ids.push_back(rows.text(0));
  // Each task is loaded through TaskStore, so it has the same JSON shape as elsewhere; an id that
  // get no longer finds is left out.
  for (const auto& id : ids) {
    if (auto task = TaskStore::get(connection, identity, id)) list.push_back(std::move(*task));
  }
  return list;
}

}  // namespace norva::tasks
