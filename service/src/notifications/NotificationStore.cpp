#include "notifications/NotificationStore.h"

#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"

namespace norva {

namespace {

constexpr const char* columns =
    "id, notification_type, title, body, data, created_at, read_at FROM notifications ";

nlohmann::json rowToJson(const Query& row) {
  auto data = nlohmann::json::parse(row.text(4), nullptr, false);
  if (!data.is_object()) data = nlohmann::json::object();
  const auto readAt = row.optionalText(6);
  return {{"id", row.text(0)},
          {"notification_type", row.text(1)},
          {"title", row.text(2)},
          {"body", row.text(3)},
          {"data", data},
          {"created_at", row.text(5)},
          {"is_read", readAt.has_value()},
          {"read_at", readAt ? nlohmann::json(*readAt) : nlohmann::json(nullptr)}};
}

}  // namespace

std::string NotificationStore::create(Connection& connection, const std::string& tenantId,
                                      const std::string& userId,
                                      const NewNotification& notification, TimePoint now) {
  const std::string id = newId();
  connection
      .query(
          "INSERT INTO notifications (id, tenant_id, user_id, notification_type, title, body, "
          "data, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(id)
      .bind(tenantId)
      .bind(userId)
      .bind(notification.type)
      .bind(notification.title)
      .bind(notification.body)
      .bind(notification.data.dump())
      .bind(formatIsoTime(now))
      .run();
  return id;
}

nlohmann::json NotificationStore::page(Connection& connection, const Identity& identity,
                                       std::int64_t page, std::int64_t pageSize) {
  nlohmann::json notifications = nlohmann::json::array();
  {
    auto rows = connection.query(std::string("SELECT ") + columns +
                                 "WHERE tenant_id = ? AND user_id = ? "
                                 "ORDER BY created_at DESC, rowid DESC LIMIT ? OFFSET ?");
    rows.bind(identity.tenantId).bind(identity.userId).bind(pageSize).bind((page - 1) * pageSize);
    while (rows.step()) notifications.push_back(rowToJson(rows));
  }
  std::int64_t total = 0;
  {
    auto count = connection.query(
        "SELECT COUNT(*) FROM notifications WHERE tenant_id = ? AND user_id = ?");
    if (count.bind(identity.tenantId).bind(identity.userId).step()) total = count.integer(0);
  }
  return {{"notifications", notifications},
          {"unread_count", unreadCount(connection, identity)},
          {"total", total},
          {"page", page},
          {"page_size", pageSize}};
}

std::int64_t NotificationStore::unreadCount(Connection& connection, const Identity& identity) {
  auto count = connection.query(
      "SELECT COUNT(*) FROM notifications WHERE tenant_id = ? AND user_id = ? AND read_at IS NULL");
  count.bind(identity.tenantId).bind(identity.userId).step();
  return count.integer(0);
}

std::optional<nlohmann::json> NotificationStore::markRead(Connection& connection,
                                                          const Identity& identity,
                                                          const std::string& id, TimePoint now) {
  connection
      .query(
          "UPDATE notifications SET read_at = ? "
          "WHERE id = ? AND tenant_id = ? AND user_id = ? AND read_at IS NULL")
      .bind(formatIsoTime(now))
      .bind(id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .run();
  auto row = connection.query(std::string("SELECT ") + columns +
                              "WHERE id = ? AND tenant_id = ? AND user_id = ?");
  if (!row.bind(id).bind(identity.tenantId).bind(identity.userId).step()) return std::nullopt;
  return rowToJson(row);
}

std::int64_t NotificationStore::markAllRead(Connection& connection, const Identity& identity,
                                            TimePoint now) {
  connection
      .query(
          "UPDATE notifications SET read_at = ? "
          "WHERE tenant_id = ? AND user_id = ? AND read_at IS NULL")
      .bind(formatIsoTime(now))
      .bind(identity.tenantId)
      .bind(identity.userId)
      .run();
  return connection.changes();
}

}  // namespace norva
