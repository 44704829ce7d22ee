#include "notifications/routes.h"

#include <cctype>
#include <string>

#include "core/ServiceContext.h"
#include "core/Time.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"
#include "notifications/NotificationStore.h"

namespace norva {

namespace {

constexpr const char* pushSwitches[] = {"morning_ready_enabled", "new_deals_enabled",
                                        "deal_alerts_enabled", "hot_leads_enabled"};

Reply handleList(ServiceContext& context, Request& request) {
  const auto page = request.queryInteger("page", 1, 1, 1000000);
  const auto pageSize = request.queryInteger("page_size", 20, 1, 100);
  return Reply::json(context.database.read([&](Connection& connection) {
    return NotificationStore::page(connection, request.identity(), page, pageSize);
  }));
}

Reply handleUnreadCount(ServiceContext& context, Request& request) {
  const auto count = context.database.read([&](Connection& connection) {
    return NotificationStore::unreadCount(connection, request.identity());
  });
  return Reply::json({{"count", count}, {"unread_count", count}});
}

Reply handleMarkRead(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  const auto notification = context.database.transaction([&](Connection& connection) {
    return NotificationStore::markRead(connection, request.identity(), request.parameter("id"), now);
  });
  if (!notification) throw notFound("Notification not found");
  return Reply::json(*notification);
}

Reply handleMarkAllRead(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  const auto updated = context.database.transaction([&](Connection& connection) {
    return NotificationStore::markAllRead(connection, request.identity(), now);
  });
  return Reply::json({{"updated", updated}, {"unread_count", 0}});
}

nlohmann::json readPushPreferences(Connection& connection, const Identity& identity) {
  nlohmann::json preferences{{"morning_ready_enabled", true}, {"new_deals_enabled", true},
                             {"deal_alerts_enabled", true},   {"hot_leads_enabled", true},
                             {"quiet_hours_start", nullptr},  {"quiet_hours_end", nullptr}};
  auto row = connection.query(
      "SELECT morning_ready_enabled, new_deals_enabled, deal_alerts_enabled, hot_leads_enabled, "
      "quiet_hours_start, quiet_hours_end FROM push_notification_preferences "
      "WHERE user_id = ? AND tenant_id = ?");
  if (row.bind(identity.userId).bind(identity.tenantId).step()) {
    for (int column = 0; column < 4; ++column) preferences[pushSwitches[column]] = row.boolean(column);
    if (const auto start = row.optionalText(4)) preferences["quiet_hours_start"] = *start;
    if (const auto end = row.optionalText(5)) preferences["quiet_hours_end"] = *end;
  }
  return preferences;
}

// "HH:MM" on a 24-hour clock.
bool isClockTime(const std::string& text) {
  return text.size() == 5 && text[2] == ':' && std::isdigit(static_cast<unsigned char>(text[0])) &&
         std::isdigit(static_cast<unsigned char>(text[1])) &&
         std::isdigit(static_cast<unsigned char>(text[3])) &&
         std::isdigit(static_cast<unsigned char>(text[4])) && std::stoi(text.substr(0, 2)) < 24 &&
         std::stoi(text.substr(3, 2)) < 60;
}

Reply handleGetPushPreferences(ServiceContext& context, Request& request) {
  return Reply::json(context.database.read([&](Connection& connection) {
    return readPushPreferences(connection, request.identity());
  }));
}

Reply handleUpdatePushPreferences(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  nlohmann::json changes = nlohmann::json::object();
  for (const char* field : pushSwitches) {
    if (const auto value = optionalBool(body, field)) changes[field] = *value;
  }
  for (const char* field : {"quiet_hours_start", "quiet_hours_end"}) {
    if (!hasField(body, field)) continue;
    const auto value = optionalString(body, field);
    if (value && !isClockTime(*value)) {
      throw invalidField(std::string("Field '") + field + "' must be a time like 22:00");
    }
    changes[field] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
  }
  const auto now = context.clock();
  const auto& identity = request.identity();
  return Reply::json(context.database.transaction([&](Connection& connection) {
    auto merged = readPushPreferences(connection, identity);
    for (const auto& [key, value] : changes.items()) merged[key] = value;
    const auto optional = [](const nlohmann::json& value) {
      return value.is_string() ? std::optional<std::string>(value.get<std::string>())
                               : std::nullopt;
    };
    connection
        .query(
            "INSERT INTO push_notification_preferences (user_id, tenant_id, "
            "morning_ready_enabled, new_deals_enabled, deal_alerts_enabled, hot_leads_enabled, "
            "quiet_hours_start, quiet_hours_end, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (user_id) DO UPDATE SET "
            "morning_ready_enabled = excluded.morning_ready_enabled, "
            "new_deals_enabled = excluded.new_deals_enabled, "
            "deal_alerts_enabled = excluded.deal_alerts_enabled, "
            "hot_leads_enabled = excluded.hot_leads_enabled, "
            "quiet_hours_start = excluded.quiet_hours_start, "
            "quiet_hours_end = excluded.quiet_hours_end, updated_at = excluded.updated_at")
        .bind(identity.userId)
        .bind(identity.tenantId)
        .bind(merged["morning_ready_enabled"].get<bool>())
        .bind(merged["new_deals_enabled"].get<bool>())
        .bind(merged["deal_alerts_enabled"].get<bool>())
        .bind(merged["hot_leads_enabled"].get<bool>())
        .bind(optional(merged["quiet_hours_start"]))
        .bind(optional(merged["quiet_hours_end"]))
        .bind(formatIsoTime(now))
        .run();
    return merged;
  }));
}

}  // namespace

void registerNotificationRoutes(Router& router, ServiceContext& context) {
  const auto bind = [&context](auto handler) { return withContext(context, handler); };
  router.get("/auth/notifications", bind(handleList));
  router.get("/auth/notifications/unread-count", bind(handleUnreadCount));
  router.patch("/auth/notifications/{id}/read", bind(handleMarkRead));
  router.post("/auth/notifications/mark-all-read", bind(handleMarkAllRead));
  router.get("/auth/push-notifications/preferences", bind(handleGetPushPreferences));
  router.patch("/auth/push-notifications/preferences", bind(handleUpdatePushPreferences));
}

}  // namespace norva
