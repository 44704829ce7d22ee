#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {

class Connection;

struct NewNotification {
  std::string type;  // "morning_ready", "new_deal", "task_reminder", …
  std::string title;
  std::string body;
  nlohmann::json data = nlohmann::json::object();  // e.g. {"deal_id": "…"}
};

// The user's notification center. Other domains raise notifications through `create`.
class NotificationStore {
 public:
  static std::string create(Connection& connection, const std::string& tenantId,
                            const std::string& userId, const NewNotification& notification,
                            TimePoint now);
  // Newest first; `page` counts from 1.
  static nlohmann::json page(Connection& connection, const Identity& identity, std::int64_t page,
                             std::int64_t pageSize);
  static std::int64_t unreadCount(Connection& connection, const Identity& identity);
  // The notification after marking it read; none when the user has no such notification.
  static std::optional<nlohmann::json> markRead(Connection& connection, const Identity& identity,
                                                const std::string& id, TimePoint now);
  static std::int64_t markAllRead(Connection& connection, const Identity& identity, TimePoint now);
};

}  // namespace norva
