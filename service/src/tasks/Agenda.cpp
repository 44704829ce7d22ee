#include "tasks/Agenda.h"

#include <vector>

#include "core/Time.h"
#include "core/UiText.h"
#include "db/Connection.h"
#include "notifications/NotificationStore.h"
#include "tasks/TaskDue.h"

namespace norva::tasks {

namespace {

// A whole-day deadline reminds in the morning of its day.
constexpr std::chrono::minutes morning{9 * 60};
// Activities with an e-mail reminder are announced this long before their time.
constexpr std::chrono::minutes activityLead{30};

constexpr UiText reminderTitle{"Påmindelse: {title}", "Reminder: {title}", "Påminnelse: {title}", "Påminnelse: {title}",
                               "Erinnerung: {title}"};
constexpr UiText dueTodayBody{"Forfalder i dag", "Due today", "Forfaller i dag", "Förfaller i dag", "Heute fällig"};
constexpr UiText dueAtBody{"Forfalder kl. {time}", "Due at {time}", "Forfaller kl. {time}", "Förfaller kl. {time}",
                           "Fällig um {time}"};

std::optional<int> minutesOfDay(const std::optional<std::string>& time) {
  if (!time || time->size() != 5 || (*time)[2] != ':') return std::nullopt;
  try {
    const int hours = std::stoi(time->substr(0, 2));
    const int minutes = std::stoi(time->substr(3, 2));
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return std::nullopt;
    return hours * 60 + minutes;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string localClock(TimePoint instant, const UserTimeZone& zone) {
  const auto day = zone.startOf(zone.dateOf(instant));
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(instant - day).count();
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minutes / 60 % 24), static_cast<int>(minutes % 60));
  return text;
}

struct Pending {
  std::string id;
  std::string kind;  // "task" or "activity"
  std::string title;
  Due due;
  TimePoint remindAt;
  std::optional<std::string> dealId;
};

}  // namespace

nlohmann::json Agenda::upcoming(Connection& connection, const Identity& identity, bool includeOverdue,
                                const std::optional<std::string>& status, bool includeArchived, CivilDate today) {
  nlohmann::json list = nlohmann::json::array();
  const auto from = formatCivilDate(today);
  auto rows = connection.query(
      "SELECT a.id, a.activity_type, a.title, a.description, a.due_date, a.due_time, a.reminder_email, a.status, "
      "d.id, d.title FROM deal_activities a JOIN deals d ON d.id = a.deal_id "
      "WHERE a.tenant_id = ? AND a.user_id = ? AND d.tenant_id = a.tenant_id AND d.user_id = a.user_id "
      "AND (? OR a.due_date >= ?) AND (? IS NULL OR a.status = ?) AND (? OR d.archived_at IS NULL) "
      "ORDER BY a.due_date, coalesce(a.due_time, ''), a.rowid");
  rows.bind(identity.tenantId).bind(identity.userId).bind(includeOverdue).bind(from);
  rows.bind(status).bind(status).bind(includeArchived);
  while (rows.step()) {
    nlohmann::json activity{{"id", rows.text(0)},          {"activity_type", rows.text(1)}, {"title", rows.text(2)},
                            {"due_date", rows.text(4)},    {"reminder_email", rows.boolean(6)},
                            {"status", rows.text(7)},      {"deal_id", rows.text(8)},       {"deal_title", rows.text(9)}};
    if (!rows.text(3).empty()) activity["description"] = rows.text(3);
    if (const auto time = rows.optionalText(5)) activity["due_time"] = *time;
    list.push_back(std::move(activity));
  }
  return list;
}

bool Agenda::updateActivity(Connection& connection, const Identity& identity, const std::string& id,
                            const nlohmann::json& changes) {
  auto owned = connection.query("SELECT 1 FROM deal_activities WHERE id = ? AND tenant_id = ? AND user_id = ?");
  if (!owned.bind(id).bind(identity.tenantId).bind(identity.userId).step()) return false;
  static const char* const columns[] = {"status", "title", "description", "due_date", "due_time", "reminder_email"};
  for (const char* column : columns) {
    const auto found = changes.find(column);
    if (found == changes.end()) continue;
    auto query = connection.query(std::string("UPDATE deal_activities SET ") + column +
                                  " = ? WHERE id = ? AND tenant_id = ? AND user_id = ?");
    if (found->is_null()) {
      query.bind(std::nullopt);
    } else if (found->is_boolean()) {
      query.bind(found->get<bool>());
    } else {
      query.bind(found->get<std::string>());
    }
    query.bind(id).bind(identity.tenantId).bind(identity.userId).run();
  }
  if (changes.contains("due_date") || changes.contains("due_time")) {
    connection.query("DELETE FROM activity_reminders WHERE activity_id = ?").bind(id).run();
  }
  return true;
}

nlohmann::json Agenda::takeDueReminders(Connection& connection, const Identity& identity, const UserTimeZone& zone,
                                        const std::string& language, TimePoint now) {
  std::vector<Pending> pending;
  {
    auto rows = connection.query(
        "SELECT id, title, due_date, due_at, reminder_minutes FROM tasks WHERE tenant_id = ? AND user_id = ? "
        "AND status <> 'completed' AND deleted_at IS NULL AND archived_at IS NULL AND reminder_minutes IS NOT NULL "
        "AND reminded_at IS NULL AND (due_date IS NOT NULL OR due_at IS NOT NULL)");
    rows.bind(identity.tenantId).bind(identity.userId);
    while (rows.step()) {
      const Due due{rows.optionalText(2), rows.optionalText(3)};
      const auto at = dueInstant(due, zone, morning);
      if (!at) continue;
      pending.push_back({rows.text(0), "task", rows.text(1), due, *at - std::chrono::minutes(rows.integer(4)), {}});
    }
  }
  {
    auto rows = connection.query(
        "SELECT a.id, a.title, a.due_date, a.due_time, a.deal_id FROM deal_activities a "
        "LEFT JOIN activity_reminders r ON r.activity_id = a.id "
        "WHERE a.tenant_id = ? AND a.user_id = ? AND a.status <> 'completed' AND a.reminder_email = 1 "
        "AND r.activity_id IS NULL");
    rows.bind(identity.tenantId).bind(identity.userId);
    while (rows.step()) {
      const auto day = parseCivilDate(rows.text(2));
      if (!day) continue;
      const auto time = minutesOfDay(rows.optionalText(3));
      const auto at = time ? zone.at(*day, std::chrono::minutes(*time)) - activityLead : zone.at(*day, morning);
      Due due{rows.text(2), std::nullopt};
      if (time) due = Due{std::nullopt, formatIsoTime(zone.at(*day, std::chrono::minutes(*time)))};
      pending.push_back({rows.text(0), "activity", rows.text(1), due, at, rows.text(4)});
    }
  }
  nlohmann::json given = nlohmann::json::array();
  const auto stamp = formatIsoTime(now);
  for (const auto& reminder : pending) {
    if (reminder.remindAt > now) continue;
    if (reminder.kind == "task") {
      connection.query("UPDATE tasks SET reminded_at = ? WHERE id = ?").bind(stamp).bind(reminder.id).run();
    } else {
      connection.query("INSERT OR REPLACE INTO activity_reminders (activity_id, reminded_at) VALUES (?, ?)")
          .bind(reminder.id)
          .bind(stamp)
          .run();
    }
    if (now - reminder.remindAt > std::chrono::hours(24)) continue;
    const auto body = reminder.due.at ? fillIn(inLanguage(dueAtBody, language),
                                               {{"time", localClock(*dueInstant(reminder.due, zone, morning), zone)}})
                                      : std::string(inLanguage(dueTodayBody, language));
    NewNotification notification{"task_reminder", fillIn(inLanguage(reminderTitle, language), {{"title", reminder.title}}),
                                  body, {{"task_id", reminder.id}, {"kind", reminder.kind}}};
    if (reminder.dealId) notification.data["deal_id"] = *reminder.dealId;
    NotificationStore::create(connection, identity.tenantId, identity.userId, notification, now);
    given.push_back({{"id", reminder.id},
                     {"kind", reminder.kind},
                     {"title", notification.title},
                     {"body", notification.body},
                     {"due_date", *dueText(reminder.due)},
                     {"reminder_at", formatIsoTime(reminder.remindAt)}});
  }
  return given;
}

}  // namespace norva::tasks
