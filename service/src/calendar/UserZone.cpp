#include "calendar/UserZone.h"

#include "db/Connection.h"
#include "http/HttpError.h"

namespace norva::calendar {

UserTimeZone rememberedZone(Connection& connection, const std::string& userId) {
  auto row = connection.query("SELECT time_zone FROM user_time_zones WHERE user_id = ?");
  if (row.bind(userId).step()) {
    if (auto zone = UserTimeZone::named(row.text(0))) return *zone;
  }
  return *UserTimeZone::named(UserTimeZone::fallbackName());
}

UserTimeZone userZone(Connection& connection, const std::string& userId, const std::optional<std::string>& given,
                      const char* field) {
  if (!given || given->empty()) return rememberedZone(connection, userId);
  const auto zone = UserTimeZone::named(*given);
  if (!zone) throw invalidField(std::string("Field '") + field + "' must be a time zone like Europe/Copenhagen");
  connection
      .query("INSERT INTO user_time_zones (user_id, time_zone) VALUES (?, ?) "
             "ON CONFLICT (user_id) DO UPDATE SET time_zone = excluded.time_zone")
      .bind(userId)
      .bind(zone->name())
      .run();
  return *zone;
}

}  // namespace norva::calendar
