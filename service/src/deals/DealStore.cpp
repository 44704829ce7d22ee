#include "deals/DealStore.h"

#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "deals/DealStages.h"

namespace norva::deals {

namespace {

constexpr const char* dealColumns =
    "SELECT d.id, d.title, d.description, d.value, d.stage, d.priority, d.probability, "
    "d.probability_manually_set, d.win_score, d.last_analyzed_at, d.health_score, d.customer_id, "
    "c.name, c.email, c.company, d.organization_id, d.archived_at, d.created_at, d.expected_close_date, "
    "d.stage_changed_at, d.updated_at FROM deals d LEFT JOIN customers c ON c.id = d.customer_id ";

nlohmann::json optionalText(const Query& row, int column) {
  const auto value = row.optionalText(column);
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json optionalReal(const Query& row, int column) {
  return row.isNull(column) ? nlohmann::json(nullptr) : nlohmann::json(row.real(column));
}

nlohmann::json dealJson(const Query& row) {
  nlohmann::json deal{
      {"id", row.text(0)},
      {"title", row.text(1)},
      {"description", optionalText(row, 2)},
      {"value", optionalReal(row, 3)},
      {"stage", row.text(4)},
      {"priority", row.text(5)},
      {"probability", row.isNull(6) ? nlohmann::json(nullptr) : nlohmann::json(row.integer(6))},
      {"probability_manually_set", row.boolean(7)},
      {"win_score", optionalReal(row, 8)},
      {"last_analyzed_at", optionalText(row, 9)},
      {"customer_id", optionalText(row, 11)},
      {"customer", nullptr},
      {"organization_id", optionalText(row, 15)},
      {"archived_at", optionalText(row, 16)},
      {"created_at", row.text(17)},
      {"expected_close_date", optionalText(row, 18)},
      {"stage_changed_at", row.text(19)},
      {"updated_at", row.text(20)},
  };
  if (!row.isNull(10)) deal["health_score"] = row.real(10);
  if (!row.isNull(13)) deal["customer"] = {{"id", row.text(11)}, {"name", row.text(12)}, {"email", row.text(13)}, {"company", row.text(14)}};
  return deal;
}

const char* sourceName(StageSource source) {
  switch (source) {
    case StageSource::suggestion: return "suggestion";
    case StageSource::assistant: return "assistant";
    case StageSource::user: break;
  }
  return "user";
}

void addHistory(Connection& connection, const std::string& dealId, const std::optional<std::string>& from,
                const std::string& to, StageSource source, TimePoint now) {
  connection
      .query("INSERT INTO deal_stage_history (id, deal_id, from_stage, to_stage, source, changed_at) "
             "VALUES (?, ?, ?, ?, ?, ?)")
      .bind(newId())
      .bind(dealId)
      .bind(from)
      .bind(to)
      .bind(sourceName(source))
      .bind(formatIsoTime(now))
      .run();
}

}  // namespace

nlohmann::json DealStore::list(Connection& connection, const Identity& identity, const DealFilter& filter) {
  nlohmann::json deals = nlohmann::json::array();
  const std::string search = filter.search.value_or("");
  auto rows = connection.query(
      std::string(dealColumns) +
      "WHERE d.user_id = ? AND d.tenant_id = ? AND (? IS NULL OR d.customer_id = ?) "
      "AND (? IS NULL OR d.stage = ?) AND (? IS NULL OR d.priority = ?) "
      "AND (? = '' OR instr(lower(d.title), lower(?)) > 0 OR instr(lower(c.name), lower(?)) > 0 "
      "OR instr(c.email, lower(?)) > 0) ORDER BY d.created_at DESC, d.seq DESC");
  rows.bind(identity.userId).bind(identity.tenantId);
  rows.bind(filter.customerId).bind(filter.customerId);
  rows.bind(filter.stage).bind(filter.stage);
  rows.bind(filter.priority).bind(filter.priority);
  rows.bind(search).bind(search).bind(search).bind(search);
  while (rows.step()) deals.push_back(dealJson(rows));
  return deals;
}

std::optional<nlohmann::json> DealStore::find(Connection& connection, const Identity& identity, const std::string& id) {
  auto row = connection.query(std::string(dealColumns) + "WHERE d.id = ? AND d.user_id = ? AND d.tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  return dealJson(row);
}

bool DealStore::exists(Connection& connection, const Identity& identity, const std::string& id) {
  return stageOf(connection, identity, id).has_value();
}

std::optional<std::string> DealStore::stageOf(Connection& connection, const Identity& identity, const std::string& id) {
  auto row = connection.query("SELECT stage FROM deals WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  return row.text(0);
}

std::optional<nlohmann::json> DealStore::byCustomerEmail(Connection& connection, const Identity& identity,
                                                         const std::string& email) {
  auto row = connection.query(std::string(dealColumns) +
                              "WHERE d.user_id = ? AND d.tenant_id = ? AND c.email = lower(?) AND d.archived_at IS NULL "
                              "ORDER BY d.created_at DESC, d.seq DESC LIMIT 1");
  if (!row.bind(identity.userId).bind(identity.tenantId).bind(email).step()) return std::nullopt;
  return dealJson(row);
}

std::string DealStore::create(Connection& connection, const Identity& identity, const NewDeal& deal, TimePoint now) {
  const auto id = newId();
  const auto stamp = formatIsoTime(now);
  connection
      .query("INSERT INTO deals (id, tenant_id, user_id, customer_id, title, description, value, stage, priority, "
             "probability, expected_close_date, stage_changed_at, created_at, updated_at) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(deal.customerId)
      .bind(deal.title)
      .bind(deal.description)
      .bind(deal.value)
      .bind(deal.stage)
      .bind(deal.priority)
      .bind(deal.probability.value_or(defaultProbability(deal.stage)))
      .bind(deal.expectedCloseDate)
      .bind(stamp)
      .bind(stamp)
      .bind(stamp)
      .run();
  addHistory(connection, id, std::nullopt, deal.stage, StageSource::user, now);
  recordEvent(connection, identity, id, "deal_created", now);
  return id;
}

bool DealStore::update(Connection& connection, const Identity& identity, const std::string& id,
                       const DealChanges& changes, TimePoint now) {
  if (!exists(connection, identity, id)) return false;
  const auto set = [&](const char* column, auto&& value) {
    connection.query(std::string("UPDATE deals SET ") + column + " = ? WHERE id = ?").bind(value).bind(id).run();
  };
  if (changes.title) set("title", *changes.title);
  if (changes.description) set("description", *changes.description);
  if (changes.value) set("value", *changes.value);
  if (changes.priority) set("priority", *changes.priority);
  if (changes.probability) set("probability", *changes.probability);
  if (changes.probabilityManuallySet) set("probability_manually_set", *changes.probabilityManuallySet);
  if (changes.organizationId) set("organization_id", *changes.organizationId);
  if (changes.expectedCloseDate) set("expected_close_date", *changes.expectedCloseDate);
  set("updated_at", formatIsoTime(now));
  if (changes.stage) changeStage(connection, identity, id, *changes.stage, StageSource::user, now);
  return true;
}

bool DealStore::changeStage(Connection& connection, const Identity& identity, const std::string& id,
                            const std::string& stage, StageSource source, TimePoint now) {
  const auto current = stageOf(connection, identity, id);
  if (!current) return false;
  if (*current == stage) return true;
  const auto stamp = formatIsoTime(now);
  connection.query("UPDATE deals SET stage = ?, stage_changed_at = ?, updated_at = ? WHERE id = ?")
      .bind(stage)
      .bind(stamp)
      .bind(stamp)
      .bind(id)
      .run();
  addHistory(connection, id, current, stage, source, now);
  recordEvent(connection, identity, id, source == StageSource::assistant ? "stage_auto_changed" : "stage_changed", now);
  // A proposal made for the old stage no longer fits.
  connection
      .query("UPDATE deal_notifications SET dismissed_at = ? WHERE deal_id = ? AND dismissed_at IS NULL AND "
             "suggestion_id IN (SELECT id FROM deal_stage_suggestions WHERE deal_id = ? AND status = 'pending')")
      .bind(stamp)
      .bind(id)
      .bind(id)
      .run();
  connection
      .query("UPDATE deal_stage_suggestions SET status = 'superseded', resolved_at = ? "
             "WHERE deal_id = ? AND status = 'pending'")
      .bind(stamp)
      .bind(id)
      .run();
  return true;
}

bool DealStore::archive(Connection& connection, const Identity& identity, const std::string& id, TimePoint now) {
  const auto stamp = formatIsoTime(now);
  connection
      .query("UPDATE deals SET archived_at = coalesce(archived_at, ?), updated_at = ? "
             "WHERE id = ? AND user_id = ? AND tenant_id = ?")
      .bind(stamp)
      .bind(stamp)
      .bind(id)
      .bind(identity.userId)
      .bind(identity.tenantId)
      .run();
  return connection.changes() > 0;
}

bool DealStore::remove(Connection& connection, const Identity& identity, const std::string& id) {
  connection.query("DELETE FROM deals WHERE id = ? AND user_id = ? AND tenant_id = ?")
      .bind(id)
      .bind(identity.userId)
      .bind(identity.tenantId)
      .run();
  return connection.changes() > 0;
}

nlohmann::json DealStore::history(Connection& connection, const std::string& id) {
  nlohmann::json entries = nlohmann::json::array();
  auto rows = connection.query(
      "SELECT from_stage, to_stage, source, changed_at FROM deal_stage_history WHERE deal_id = ? "
      "ORDER BY changed_at, rowid");
  rows.bind(id);
  while (rows.step()) {
    entries.push_back({{"from_stage", optionalText(rows, 0)},
                       {"to_stage", rows.text(1)},
                       {"source", rows.text(2)},
                       {"changed_at", rows.text(3)}});
  }
  return entries;
}

nlohmann::json DealStore::activities(Connection& connection, const Identity& identity, const std::string& id,
                                     const std::optional<std::string>& status) {
  nlohmann::json list = nlohmann::json::array();
  auto rows = connection.query(
      "SELECT a.id, a.activity_type, a.title, a.description, a.due_date, a.due_time, a.reminder_email, a.status, "
      "d.id, d.title FROM deal_activities a JOIN deals d ON d.id = a.deal_id "
      "WHERE a.deal_id = ? AND a.user_id = ? AND a.tenant_id = ? AND (? IS NULL OR a.status = ?) "
      "ORDER BY a.due_date, coalesce(a.due_time, ''), a.rowid");
  rows.bind(id).bind(identity.userId).bind(identity.tenantId).bind(status).bind(status);
  while (rows.step()) {
    nlohmann::json activity{{"id", rows.text(0)},         {"activity_type", rows.text(1)},
                            {"title", rows.text(2)},      {"due_date", rows.text(4)},
                            {"reminder_email", rows.boolean(6)}, {"status", rows.text(7)},
                            {"deal_id", rows.text(8)},    {"deal_title", rows.text(9)}};
    if (!rows.text(3).empty()) activity["description"] = rows.text(3);
    if (const auto time = rows.optionalText(5)) activity["due_time"] = *time;
    list.push_back(std::move(activity));
  }
  return list;
}

std::string DealStore::addActivity(Connection& connection, const Identity& identity, const std::string& id,
                                   const nlohmann::json& activity, TimePoint now) {
  const auto activityId = newId();
  connection
      .query("INSERT INTO deal_activities (id, deal_id, tenant_id, user_id, activity_type, title, description, "
             "due_date, due_time, reminder_email, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(activityId)
      .bind(id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(activity.at("activity_type").get<std::string>())
      .bind(activity.at("title").get<std::string>())
      .bind(activity.value("description", std::string()))
      .bind(activity.at("due_date").get<std::string>())
      .bind(activity.contains("due_time") ? std::optional<std::string>(activity.at("due_time").get<std::string>())
                                          : std::nullopt)
      .bind(activity.value("reminder_email", false))
      .bind(formatIsoTime(now))
      .run();
  return activityId;
}

nlohmann::json DealStore::emails(Connection& connection, const Identity& identity, const std::string& id) {
  nlohmann::json list = nlohmann::json::array();
  auto rows = connection.query(
      "SELECT e.id, e.from_name, e.from_email, e.subject, e.snippet, e.body_text, e.received_at, e.is_read "
      "FROM deal_emails l JOIN emails e ON e.id = l.email_id JOIN deals d ON d.id = l.deal_id "
      "WHERE l.deal_id = ? AND d.user_id = ? AND d.tenant_id = ? AND e.user_id = d.user_id "
      "ORDER BY e.received_at DESC");
  rows.bind(id).bind(identity.userId).bind(identity.tenantId);
  while (rows.step()) {
    list.push_back({{"id", rows.text(0)},        {"from_name", rows.text(1)}, {"from_email", rows.text(2)},
                    {"subject", rows.text(3)},   {"snippet", rows.text(4)},   {"body_text", rows.text(5)},
                    {"received_at", rows.text(6)}, {"is_read", rows.boolean(7)}});
  }
  return list;
}

nlohmann::json DealStore::signals(Connection& connection, const Identity& identity, const std::string& id, int limit) {
  nlohmann::json list = nlohmann::json::array();
  auto rows = connection.query(
      "SELECT id, signal_type, signal_strength, description, signal_at, created_at, email_id FROM deal_signals "
      "WHERE deal_id = ? AND user_id = ? AND tenant_id = ? ORDER BY signal_at DESC, rowid DESC LIMIT ?");
  rows.bind(id).bind(identity.userId).bind(identity.tenantId).bind(limit);
  while (rows.step()) {
    list.push_back({{"id", rows.text(0)},
                    {"signal_type", rows.text(1)},
                    {"signal_strength", rows.real(2)},
                    {"description", rows.text(3)},
                    {"signal_at", rows.text(4)},
                    {"created_at", rows.text(5)},
                    {"email_id", optionalText(rows, 6)}});
  }
  return list;
}

void DealStore::recordEvent(Connection& connection, const Identity& identity, const std::string& dealId,
                            const std::string& type, TimePoint now) {
  connection
      .query("INSERT INTO deal_events (id, tenant_id, user_id, deal_id, event_type, created_at) VALUES (?, ?, ?, ?, ?, ?)")
      .bind(newId())
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(dealId)
      .bind(type)
      .bind(formatIsoTime(now))
      .run();
}

}  // namespace norva::deals
