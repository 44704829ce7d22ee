#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "core/UserTimeZone.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

// The mail of one day or a span of days in the user's time zone: how much is unread, which
// messages matter and why, and what to do (answer mail, finish tasks due by the last day).
namespace norva::briefing {

inline constexpr int maxOverviewDays = 31;

nlohmann::json dailyOverview(Connection& connection, const Identity& identity, CivilDate first, CivilDate last,
                             const UserTimeZone& zone, const std::string& language);

}  // namespace norva::briefing
