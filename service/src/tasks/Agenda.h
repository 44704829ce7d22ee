#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "core/UserTimeZone.h"
#include "http/Identity.h"

namespace norva {

class Connection;

namespace tasks {

// The activities of all the user's deals as one agenda, and the reminders that come due.
class Agenda {
 public:
  // Activities from `today` on (and earlier ones with `includeOverdue`), in due order, each with
  // its deal's id and title. Activities of archived deals only with `includeArchived`.
  static nlohmann::json upcoming(Connection& connection, const Identity& identity, bool includeOverdue,
                                 const std::optional<std::string>& status, bool includeArchived, CivilDate today);
  // Writes the already checked fields; false when the user has no such activity.
  static bool updateActivity(Connection& connection, const Identity& identity, const std::string& id,
                             const nlohmann::json& changes);

  // Reminders whose time has come and that were not given yet: each is recorded as a
  // "task_reminder" notification and returned once ({id, kind, title, due_date, reminder_at}).
  // Reminders more than a day late are dropped without a word: nobody wants last month's.
  static nlohmann::json takeDueReminders(Connection& connection, const Identity& identity, const UserTimeZone& zone,
                                         const std::string& language, TimePoint now);
};

}  // namespace tasks
}  // namespace norva
