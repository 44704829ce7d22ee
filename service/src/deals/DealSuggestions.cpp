/*
 * Serves what has been proposed or reported about a user's deals, and carries out the user's
 * answers. Stage suggestions and proposed deals are answered once: an accept or reject reads the
 * row scoped by user and tenant, refuses it unless it is still 'pending', and only then writes.
 * Creating and moving deals goes through DealStore. Notifications are a second view linked by
 * suggestion_id, so answering a stage suggestion dismisses its notifications, and dismissing such
 * a notification rejects the suggestion. Nothing is held in memory between calls; all state is in
 * the tables.
 */
#include "deals/DealSuggestions.h"

#include <algorithm>

#include "core/Crypto.h"
#include "core/Time.h"
#include "customers/CustomerStore.h"
#include "db/Connection.h"
#include "deals/DealStages.h"
#include "deals/DealStore.h"

namespace norva::deals {

namespace {

// Clears every open notification of one suggestion. Rows already dismissed are skipped, so they
// keep the time of their first dismissal. There is no user check here: the caller must have loaded
// the suggestion through `suggestion` first.
void dismissFor(Connection& connection, const std::string& suggestionId, TimePoint now) {
  connection.query("UPDATE deal_notifications SET dismissed_at = ? WHERE suggestion_id = ? AND dismissed_at IS NULL")
      .bind(formatIsoTime(now))
      .bind(suggestionId)
      .run();
}

struct PendingSuggestion {
  std::string dealId;
  std::string stage;
  std::string status;
};

// Someone else's suggestion gives nullopt just like a missing one. This scoped read is the
// ownership check that `resolve` and `dismissFor` rely on, since they update by id alone.
std::optional<PendingSuggestion> suggestion(Connection& connection, const Identity& identity, const std::string& id) {
  auto row = connection.query(
      "SELECT deal_id, suggested_stage, status FROM deal_stage_suggestions WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  return PendingSuggestion{row.text(0), row.text(1), row.text(2)};
}

// Overwrites the status whatever it was, so callers test for 'pending' beforehand; otherwise a
// second answer would replace the first one and its time.
void resolve(Connection& connection, const std::string& id, const char* status, TimePoint now) {
  connection.query("UPDATE deal_stage_suggestions SET status = ?, resolved_at = ? WHERE id = ?")
      .bind(status)
      .bind(formatIsoTime(now))
      .bind(id)
      .run();
}

}  // namespace

// Oldest first, with rowid deciding between suggestions created at the same time, so the order is
// stable from call to call. `email_id` is always present and is null when no mail is behind the
// suggestion.
nlohmann::json DealSuggestions::pendingStageSuggestions(Connection& connection, const Identity& identity, int limit) {
  nlohmann::json list = nlohmann::json::array();
  auto rows = connection.query(
      "SELECT id, deal_id, suggested_stage, current_stage, confidence, reason, email_id, created_at "
      "FROM deal_stage_suggestions WHERE user_id = ? AND tenant_id = ? AND status = 'pending' "
      "ORDER BY created_at, rowid LIMIT ?");
  rows.bind(identity.userId).bind(identity.tenantId).bind(limit);
  while (rows.step()) {
    list.push_back({{"id", rows.text(0)},
                    {"deal_id", rows.text(1)},
                    {"suggested_stage", rows.text(2)},
                    {"current_stage", rows.text(3)},
                    {"confidence", rows.real(4)},
                    {"reason", rows.text(5)},
                    {"email_id", rows.optionalText(6) ? nlohmann::json(*rows.optionalText(6)) : nlohmann::json(nullptr)},
                    {"created_at", rows.text(7)}});
  }
  return list;
}

Outcome DealSuggestions::acceptStageSuggestion(Connection& connection, const Identity& identity, const std::string& id,
                                               TimePoint now) {
  const auto found = suggestion(connection, identity, id);
  if (!found) return Outcome::notFound;
  if (found->status != "pending") return Outcome::notPending;
  // The stage is read from the deal itself, because the suggestion's own current_stage is only a
  // record from when it was made and the deal may have moved since.
  const auto stage = DealStore::stageOf(connection, identity, found->dealId);
  if (!stage) return Outcome::notFound;
  // Returns before any write, so the suggestion stays pending and its notifications stay open when
  // the deal is closed.
  if (isClosedStage(*stage)) return Outcome::dealClosed;
  // Marked accepted before the move because `changeStage` is declared to retire the deal's open
  // suggestions; by then this one is no longer open and its answer stands.
  resolve(connection, id, "accepted", now);
  dismissFor(connection, id, now);
  DealStore::changeStage(connection, identity, found->dealId, found->stage, StageSource::suggestion, now);
  DealStore::recordEvent(connection, identity, found->dealId, "stage_suggestion_accepted", now);
  return Outcome::done;
}

// Unlike accepting, this never looks at the deal's stage, so a suggestion for a closed deal can
// still be rejected. The event is the only thing written for the deal itself.
Outcome DealSuggestions::rejectStageSuggestion(Connection& connection, const Identity& identity, const std::string& id,
                                               TimePoint now) {
  const auto found = suggestion(connection, identity, id);
  if (!found) return Outcome::notFound;
  if (found->status != "pending") return Outcome::notPending;
  resolve(connection, id, "rejected", now);
  dismissFor(connection, id, now);
  DealStore::recordEvent(connection, identity, found->dealId, "stage_suggestion_rejected", now);
  return Outcome::done;
}

std::optional<nlohmann::json> DealSuggestions::suggestedDealsFor(Connection& connection, const Identity& identity,
                                                                 const std::string& emailId) {
  // The mail is checked separately so the caller can tell two cases apart: nullopt for a mail the
  // user does not have, and an empty list for a mail without pending proposals.
  if (!connection.query("SELECT 1 FROM emails WHERE id = ? AND user_id = ? AND tenant_id = ?")
           .bind(emailId)
           .bind(identity.userId)
           .bind(identity.tenantId)
           .step()) {
    return std::nullopt;
  }
  nlohmann::json list = nlohmann::json::array();
  auto rows = connection.query(
      "SELECT id, title, value, currency, customer_name, customer_email, stage, reason, created_at FROM suggested_deals "
      "WHERE email_id = ? AND user_id = ? AND tenant_id = ? AND status = 'pending'");
  rows.bind(emailId).bind(identity.userId).bind(identity.tenantId);
  while (rows.step()) {
    nlohmann::json entry{{"id", rows.text(0)},           {"title", rows.text(1)},
                         {"currency", rows.text(3)},     {"customer_name", rows.text(4)},
                         {"customer_email", rows.text(5)}, {"stage", rows.text(6)},
                         {"reason", rows.text(7)},       {"created_at", rows.text(8)}};
    // The key is left out when the proposal has no value, so a reader can tell "unknown" from a
    // real 0.
    if (!rows.isNull(2)) entry["value"] = rows.real(2);
    list.push_back(std::move(entry));
  }
  return nlohmann::json{{"suggested_deals", list}};
}

// Turns a proposal into a customer, a deal and its mail links, in that order, because the deal
// needs the customer's id and the links need the deal's. `dealId` is written only once the deal is
// created; on notFound or notPending it keeps what the caller had in it.
Outcome DealSuggestions::acceptSuggestedDeal(Connection& connection, const Identity& identity, const std::string& id,
                                             TimePoint now, std::string& dealId) {
  NewDeal deal;
  std::string status, customerName, customerEmail, emailId;
  {
    // Everything needed is copied out inside this block, so the select is finished before the
    // writes below touch the same table.
    auto row = connection.query(
        "SELECT status, title, value, customer_name, customer_email, stage, reason, email_id FROM suggested_deals "
        "WHERE id = ? AND user_id = ? AND tenant_id = ?");
    if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return Outcome::notFound;
    status = row.text(0);
    deal.title = row.text(1);
    if (!row.isNull(2)) deal.value = row.real(2);
    customerName = row.text(3);
    customerEmail = row.text(4);
    // A stage that is not one of the known keys falls back to the first contact stage instead of
    // blocking the accept.
    deal.stage = isStage(row.text(5)) ? row.text(5) : "kontakt";
    if (!row.text(6).empty()) deal.description = row.text(6);
    emailId = row.text(7);
  }
  if (status != "pending") return Outcome::notPending;
  deal.customerId = CustomerStore::findOrCreate(connection, identity, customerEmail, customerName, "", now);
  dealId = DealStore::create(connection, identity, deal, now);
  // Leaving 'pending' is what makes a repeated accept return notPending instead of creating a
  // second deal. The deal's id is kept on the proposal as well.
  connection.query("UPDATE suggested_deals SET status = 'accepted', deal_id = ? WHERE id = ?").bind(dealId).bind(id).run();
  // The rest of that customer's mail is tied to the deal on the next read.
  connection.query("INSERT OR IGNORE INTO deal_emails (deal_id, email_id) SELECT ?, id FROM emails "
                   "WHERE user_id = ? AND tenant_id = ? AND (from_email = ? OR id = ?)")
      .bind(dealId)
      .bind(identity.userId)
      .bind(identity.tenantId)
      .bind(customerEmail)
      .bind(emailId)
      .run();
  return Outcome::done;
}

// No event is recorded, unlike for a rejected stage suggestion: events belong to a deal, and a
// rejected proposal never got one.
Outcome DealSuggestions::rejectSuggestedDeal(Connection& connection, const Identity& identity, const std::string& id) {
  std::string status;
  {
    auto row = connection.query("SELECT status FROM suggested_deals WHERE id = ? AND user_id = ? AND tenant_id = ?");
    if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return Outcome::notFound;
    status = row.text(0);
  }
  if (status != "pending") return Outcome::notPending;
  // Kept as rejected, so the same customer's next mail does not propose it again.
  connection.query("UPDATE suggested_deals SET status = 'rejected' WHERE id = ?").bind(id).run();
  return Outcome::done;
}

// Returns the newest open notifications together with counts per kind. The inner join drops
// notifications whose deal is gone, while the left join keeps deals without a customer.
nlohmann::json DealSuggestions::notifications(Connection& connection, const Identity& identity, int limit,
                                              const std::vector<std::string>& types) {
  const auto wanted = [&](const std::string& type) {
    return types.empty() || std::find(types.begin(), types.end(), type) != types.end();
  };
  nlohmann::json list = nlohmann::json::array();
  nlohmann::json counts{{"stage_suggestions", 0}, {"new_deals", 0}, {"stage_changes", 0}, {"health_alerts", 0}, {"total", 0}};
  auto rows = connection.query(
      "SELECT n.id, n.notification_type, n.deal_id, d.title, d.value, c.name, n.created_at, n.details "
      "FROM deal_notifications n JOIN deals d ON d.id = n.deal_id LEFT JOIN customers c ON c.id = d.customer_id "
      "WHERE n.user_id = ? AND n.tenant_id = ? AND n.dismissed_at IS NULL ORDER BY n.created_at DESC, n.rowid DESC");
  rows.bind(identity.userId).bind(identity.tenantId);
  while (rows.step()) {
    const auto type = rows.text(1);
    if (!wanted(type)) continue;
    // Any type not named here is counted under stage_changes, for example "stage_auto_changed".
    const char* counter = type == "stage_suggestion" ? "stage_suggestions"
                          : type == "deal_created"   ? "new_deals"
                          : type == "health_alert"   ? "health_alerts"
                                                     : "stage_changes";
    counts[counter] = counts[counter].get<int>() + 1;
    counts["total"] = counts["total"].get<int>() + 1;
    // The limit cuts the list but not the counts, which is why it is applied here and not in the
    // SQL. With 5 wanted rows and a limit of 2, the list has 2 entries and `total` is 5.
    if (static_cast<int>(list.size()) >= limit) continue;
    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // object, so one bad row yields empty details instead of failing the whole call.
    auto details = nlohmann::json::parse(rows.text(7), nullptr, false);
    nlohmann::json entry{{"id", rows.text(0)},
                         {"notification_type", type},
                         {"deal_id", rows.text(2)},
                         {"deal_title", rows.text(3)},
                         {"created_at", rows.text(6)},
                         {"action_required", type == "stage_suggestion"},
                         {"details", details.is_object() ? details : nlohmann::json::object()}};
    if (!rows.isNull(4)) entry["deal_value"] = rows.real(4);
    if (const auto name = rows.optionalText(5); name && !name->empty()) entry["customer_name"] = *name;
    list.push_back(std::move(entry));
  }
  return {{"notifications", list}, {"counts", counts}};
}

bool DealSuggestions::dismissNotification(Connection& connection, const Identity& identity, const std::string& id,
                                          TimePoint now) {
  // Waving a proposal away is an answer to it: the board's chip goes too.
  std::optional<std::string> suggestionId;
  {
    // Only a notification that is still open leads to a rejection, so dismissing it again does not
    // answer the suggestion a second time.
    auto row = connection.query(
        "SELECT suggestion_id FROM deal_notifications WHERE id = ? AND user_id = ? AND tenant_id = ? AND dismissed_at IS NULL");
    if (row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) suggestionId = row.optionalText(0);
  }
  // The outcome is ignored on purpose: a suggestion answered earlier returns notPending and keeps
  // its answer, and the notification is dismissed either way.
  if (suggestionId) rejectStageSuggestion(connection, identity, *suggestionId, now);
  // The rejection above may already have stamped this row through `dismissFor`; coalesce keeps
  // that time. The row still matches and counts as changed, so the result is false only when the
  // user has no such notification, and dismissing twice returns true both times.
  connection
      .query("UPDATE deal_notifications SET dismissed_at = coalesce(dismissed_at, ?) WHERE id = ? AND user_id = ? AND tenant_id = ?")
      .bind(formatIsoTime(now))
      .bind(id)
      .bind(identity.userId)
      .bind(identity.tenantId)
      .run();
  return connection.changes() > 0;
}

// Returns how many notifications were handled. Any action other than "accept_all" dismisses.
int DealSuggestions::batch(Connection& connection, const Identity& identity, const std::string& action,
                           const std::vector<std::string>& ids, const std::optional<std::string>& type, TimePoint now) {
  struct Entry {
    std::string id, type;
    std::optional<std::string> suggestionId;
  };
  // The selection is completed before anything is answered, because each answer updates the table
  // being read and can dismiss other rows in it.
  std::vector<Entry> chosen;
  {
    auto rows = connection.query(
        "SELECT id, notification_type, suggestion_id FROM deal_notifications WHERE user_id = ? AND tenant_id = ? "
        "AND dismissed_at IS NULL AND (? IS NULL OR notification_type = ?) ORDER BY created_at, rowid");
    // The type is bound twice: a null makes the first test true and lets every type through,
    // otherwise the second compares. Given ids narrow the result further, so a notification must
    // match both.
    rows.bind(identity.userId).bind(identity.tenantId).bind(type).bind(type);
    while (rows.step()) {
      Entry entry{rows.text(0), rows.text(1), rows.optionalText(2)};
      if (!ids.empty() && std::find(ids.begin(), ids.end(), entry.id) == ids.end()) continue;
      chosen.push_back(std::move(entry));
    }
  }
  int handled = 0;
  for (const auto& entry : chosen) {
    if (action == "accept_all") {
      if (entry.type != "stage_suggestion" || !entry.suggestionId) continue;
      // Suggestions that fail, such as those of closed deals, are skipped and not counted. Two
      // notifications for one suggestion count once, as the second finds it no longer pending.
      if (acceptStageSuggestion(connection, identity, *entry.suggestionId, now) == Outcome::done) ++handled;
    } else {
      if (dismissNotification(connection, identity, entry.id, now)) ++handled;
    }
  }
  return handled;
}

// Reports events from `since` onwards, that moment included, newest first. The bound is formatted
// like the stored times because the column is compared with it as text.
nlohmann::json DealSuggestions::activityFeed(Connection& connection, const Identity& identity, TimePoint since, int limit) {
  nlohmann::json activities = nlohmann::json::array();
  int newDeals = 0;
  int stageChanges = 0;
  auto rows = connection.query(
      "SELECT e.id, e.event_type, e.deal_id, d.title, d.value, e.created_at FROM deal_events e "
      "JOIN deals d ON d.id = e.deal_id WHERE e.user_id = ? AND e.tenant_id = ? AND e.created_at >= ? "
      "ORDER BY e.created_at DESC, e.rowid DESC");
  rows.bind(identity.userId).bind(identity.tenantId).bind(formatIsoTime(since));
  while (rows.step()) {
    const auto type = rows.text(1);
    if (type == "deal_created") ++newDeals;
    if (type == "stage_changed" || type == "stage_auto_changed") ++stageChanges;
    // As in `notifications`, the totals cover the whole period and only the list is cut. One event
    // raises at most one of the two totals, and other types appear in the list only.
    if (static_cast<int>(activities.size()) >= limit) continue;
    nlohmann::json event{{"id", rows.text(0)},        {"type", type},
                         {"deal_id", rows.text(2)},   {"deal_title", rows.text(3)},
                         {"created_at", rows.text(5)}};
    if (!rows.isNull(4)) event["deal_value"] = rows.real(4);
    activities.push_back(std::move(event));
  }
  std::int64_t pending = 0;
  {
    // Counts what is open now, regardless of `since` and the limit. An aggregate without grouping
    // gives one row even when nothing matches, so the step needs no check.
    auto count = connection.query(
        "SELECT count(*) FROM deal_stage_suggestions WHERE user_id = ? AND tenant_id = ? AND status = 'pending'");
    count.bind(identity.userId).bind(identity.tenantId).step();
    pending = count.integer(0);
  }
  return {{"new_deals", newDeals}, {"stage_changes", stageChanges}, {"pending_suggestions", pending},
          {"activities", activities}};
}

}  // namespace norva::deals
