#include "tasks/TaskStore.h"

#include "assistant/text_tools.h"
#include "core/Crypto.h"
#include "core/Time.h"
#include "customers/CustomerStore.h"
#include "db/Connection.h"

namespace norva::tasks {

namespace {

constexpr const char* selectColumns =
    "SELECT t.id, t.title, t.description, t.due_date, t.due_at, t.status, t.priority, t.category, t.tags, "
    "t.source_email_id, t.deal_id, d.title, t.customer_id, t.reminder_minutes, t.archived_at, t.completed_at, "
    "t.created_at, t.updated_at FROM tasks t LEFT JOIN deals d ON d.id = t.deal_id ";

nlohmann::json optionalJson(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

StoredTask readTask(const Query& row) {
  StoredTask task;
  task.due = Due{row.optionalText(3), row.optionalText(4)};
  auto tags = nlohmann::json::parse(row.text(8), nullptr, false);
  if (!tags.is_array()) tags = nlohmann::json::array();
  task.json = {{"id", row.text(0)},
               {"title", row.text(1)},
               {"description", row.text(2)},
               {"due_date", optionalJson(dueText(task.due))},
               {"has_due_time", task.due.at.has_value()},
               {"status", row.text(5)},
               {"priority", row.text(6)},
               {"category", optionalJson(row.optionalText(7))},
               {"tags", tags},
               {"source_email_id", optionalJson(row.optionalText(9))},
               {"deal_id", optionalJson(row.optionalText(10))},
               {"deal_title", optionalJson(row.optionalText(11))},
               {"customer_id", optionalJson(row.optionalText(12))},
               {"reminder_minutes", row.isNull(13) ? nlohmann::json(nullptr) : nlohmann::json(row.integer(13))},
               {"archived", !row.isNull(14)},
               {"completed_at", optionalJson(row.optionalText(15))},
               {"created_at", row.text(16)},
               {"updated_at", row.text(17)}};
  return task;
}

int priorityRank(const std::string& priority) {
  if (priority == "urgent") return 0;
  if (priority == "high") return 1;
  if (priority == "medium") return 2;
  return 3;
}

}  // namespace

std::string titleFromDescription(const std::string& description) {
  auto text = assistant::collapseWhitespace(assistant::trim(description));
  // The first sentence, when the description has more than one.
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if ((text[at] == '.' || text[at] == '?' || text[at] == '!') && text[at + 1] == ' ' && at >= 12) {
      text.resize(at + (text[at] == '.' ? 0 : 1));
      break;
    }
  }
  return assistant::shorten(text, 120);
}

std::string TaskStore::create(Connection& connection, const Identity& identity, const NewTask& task, TimePoint now) {
  const auto id = newId();
  const auto stamp = formatIsoTime(now);
  connection
      .query(
          "INSERT INTO tasks (id, tenant_id, user_id, title, description, due_date, due_at, status, priority, "
          "category, source_email_id, deal_id, customer_id, reminder_minutes, completed_at, created_at, updated_at) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(task.title)
      .bind(task.description)
      .bind(task.due.date)
      .bind(task.due.at)
      .bind(task.status)
      .bind(task.priority)
      .bind(task.category)
      .bind(task.sourceEmailId)
      .bind(task.dealId)
      .bind(task.customerId)
      .bind(task.reminderMinutes)
      .bind(task.status == "completed" ? std::optional(stamp) : std::nullopt)
      .bind(stamp)
      .bind(stamp)
      .run();
  return id;
}

std::vector<StoredTask> TaskStore::list(Connection& connection, const Identity& identity, const TaskFilter& filter) {
  std::vector<StoredTask> tasks;
  auto rows = connection.query(
      std::string(selectColumns) +
      "WHERE t.tenant_id = ? AND t.user_id = ? AND t.deleted_at IS NULL AND (? OR t.archived_at IS NULL) "
      "AND (? IS NULL OR t.status = ?) AND (? IS NULL OR t.priority = ?) AND (? IS NULL OR t.category = ?) "
      "AND (? IS NULL OR EXISTS (SELECT 1 FROM json_each(t.tags) WHERE value = ?)) "
      "ORDER BY CASE WHEN t.status = 'completed' THEN 1 ELSE 0 END, "
      "coalesce(t.due_at, t.due_date || 'T23:59:59Z') IS NULL, coalesce(t.due_at, t.due_date || 'T23:59:59Z'), t.seq");
  rows.bind(identity.tenantId).bind(identity.userId).bind(filter.includeArchived);
  rows.bind(filter.status).bind(filter.status).bind(filter.priority).bind(filter.priority);
  rows.bind(filter.category).bind(filter.category).bind(filter.tag).bind(filter.tag);
  while (rows.step()) tasks.push_back(readTask(rows));
  if (filter.sortBy == "priority") {
    std::stable_sort(tasks.begin(), tasks.end(), [](const StoredTask& a, const StoredTask& b) {
      return priorityRank(a.json["priority"]) < priorityRank(b.json["priority"]);
    });
  } else if (filter.sortBy == "created_at") {
    std::stable_sort(tasks.begin(), tasks.end(), [](const StoredTask& a, const StoredTask& b) {
      return a.json["created_at"].get<std::string>() > b.json["created_at"].get<std::string>();
    });
  }
  return tasks;
}

std::optional<nlohmann::json> TaskStore::get(Connection& connection, const Identity& identity, const std::string& id) {
  auto row = connection.query(std::string(selectColumns) +
                              "WHERE t.id = ? AND t.tenant_id = ? AND t.user_id = ? AND t.deleted_at IS NULL");
  if (!row.bind(id).bind(identity.tenantId).bind(identity.userId).step()) return std::nullopt;
  return readTask(row).json;
}

bool TaskStore::update(Connection& connection, const Identity& identity, const std::string& id,
                       const nlohmann::json& changes, TimePoint now) {
  if (!get(connection, identity, id)) return false;
  const auto stamp = formatIsoTime(now);
  // Column names come from this fixed list only; the values are bound.
  static const char* const columns[] = {"title",   "description",     "due_date", "due_at",      "status",
                                        "priority", "category",       "source_email_id", "deal_id", "customer_id",
                                        "reminder_minutes"};
  for (const char* column : columns) {
    const auto found = changes.find(column);
    if (found == changes.end()) continue;
    auto query = connection.query(std::string("UPDATE tasks SET ") + column +
                                  " = ?, updated_at = ? WHERE id = ? AND tenant_id = ? AND user_id = ?");
    if (found->is_null()) {
      query.bind(std::nullopt);
    } else if (found->is_number_integer()) {
      query.bind(found->get<std::int64_t>());
    } else {
      query.bind(found->get<std::string>());
    }
    query.bind(stamp).bind(id).bind(identity.tenantId).bind(identity.userId).run();
  }
  if (const auto status = changes.find("status"); status != changes.end()) {
    connection
        .query("UPDATE tasks SET completed_at = ? WHERE id = ? AND tenant_id = ? AND user_id = ?")
        .bind(*status == "completed" ? std::optional(stamp) : std::nullopt)
        .bind(id)
        .bind(identity.tenantId)
        .bind(identity.userId)
        .run();
  }
  // A moved deadline reminds again.
  if (changes.contains("due_date") || changes.contains("due_at") || changes.contains("reminder_minutes")) {
    connection.query("UPDATE tasks SET reminded_at = NULL WHERE id = ? AND tenant_id = ? AND user_id = ?")
        .bind(id)
        .bind(identity.tenantId)
        .bind(identity.userId)
        .run();
  }
  if (const auto archived = changes.find("archived"); archived != changes.end()) {
    connection.query("UPDATE tasks SET archived_at = ?, updated_at = ? WHERE id = ? AND tenant_id = ? AND user_id = ?")
        .bind(archived->get<bool>() ? std::optional(stamp) : std::nullopt)
        .bind(stamp)
        .bind(id)
        .bind(identity.tenantId)
        .bind(identity.userId)
        .run();
  }
  return true;
}

bool TaskStore::remove(Connection& connection, const Identity& identity, const std::string& id, TimePoint now) {
  connection
      .query("UPDATE tasks SET deleted_at = ? WHERE id = ? AND tenant_id = ? AND user_id = ? AND deleted_at IS NULL")
      .bind(formatIsoTime(now))
      .bind(id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .run();
  return connection.changes() > 0;
}

bool TaskStore::restore(Connection& connection, const Identity& identity, const std::string& id, TimePoint now) {
  connection
      .query("UPDATE tasks SET deleted_at = NULL, updated_at = ? "
             "WHERE id = ? AND tenant_id = ? AND user_id = ? AND deleted_at IS NOT NULL")
      .bind(formatIsoTime(now))
      .bind(id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .run();
  return connection.changes() > 0;
}

std::map<std::string, std::string> TaskStore::completeAll(Connection& connection, const Identity& identity,
                                                          TimePoint now) {
  std::map<std::string, std::string> before;
  {
    auto rows = connection.query(
        "SELECT id, status FROM tasks WHERE tenant_id = ? AND user_id = ? AND deleted_at IS NULL "
        "AND archived_at IS NULL AND status IN ('pending', 'suggested')");
    rows.bind(identity.tenantId).bind(identity.userId);
    while (rows.step()) before[rows.text(0)] = rows.text(1);
  }
  // The list shows open deal activities beside the tasks; "complete all" completes them too,
  // so the screen and the service agree and the undo can put them back.
  std::vector<std::string> activities;
  {
    auto rows = connection.query(
        "SELECT a.id FROM deal_activities a JOIN deals d ON d.id = a.deal_id WHERE a.tenant_id = ? AND a.user_id = ? "
        "AND a.status = 'pending' AND d.archived_at IS NULL");
    rows.bind(identity.tenantId).bind(identity.userId);
    while (rows.step()) activities.push_back(rows.text(0));
  }
  for (const auto& id : activities) {
    connection.query("UPDATE deal_activities SET status = 'completed' WHERE id = ? AND tenant_id = ? AND user_id = ?")
        .bind(id)
        .bind(identity.tenantId)
        .bind(identity.userId)
        .run();
    before[id] = "pending";
  }
  const auto stamp = formatIsoTime(now);
  for (const auto& [id, status] : before) {
    connection
        .query("UPDATE tasks SET status = 'completed', completed_at = ?, updated_at = ? "
               "WHERE id = ? AND tenant_id = ? AND user_id = ?")
        .bind(stamp)
        .bind(stamp)
        .bind(id)
        .bind(identity.tenantId)
        .bind(identity.userId)
        .run();
  }
  return before;
}

int TaskStore::undoCompleteAll(Connection& connection, const Identity& identity,
                               const std::vector<std::pair<std::string, std::string>>& statuses, TimePoint now) {
  int changed = 0;
  for (const auto& [id, status] : statuses) {
    connection
        .query("UPDATE tasks SET status = ?, completed_at = NULL, updated_at = ? "
               "WHERE id = ? AND tenant_id = ? AND user_id = ? AND status = 'completed'")
        .bind(status)
        .bind(formatIsoTime(now))
        .bind(id)
        .bind(identity.tenantId)
        .bind(identity.userId)
        .run();
    changed += connection.changes();
    connection
        .query("UPDATE deal_activities SET status = 'pending' WHERE id = ? AND tenant_id = ? AND user_id = ? "
               "AND status = 'completed'")
        .bind(id)
        .bind(identity.tenantId)
        .bind(identity.userId)
        .run();
    changed += connection.changes();
  }
  return changed;
}

bool TaskStore::ownsEmail(Connection& connection, const Identity& identity, const std::string& id) {
  auto row = connection.query("SELECT 1 FROM emails WHERE id = ? AND tenant_id = ? AND user_id = ?");
  return row.bind(id).bind(identity.tenantId).bind(identity.userId).step();
}

bool TaskStore::ownsDeal(Connection& connection, const Identity& identity, const std::string& id) {
  auto row = connection.query("SELECT 1 FROM deals WHERE id = ? AND tenant_id = ? AND user_id = ?");
  return row.bind(id).bind(identity.tenantId).bind(identity.userId).step();
}

}  // namespace norva::tasks
