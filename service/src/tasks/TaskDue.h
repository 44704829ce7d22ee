#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/UserTimeZone.h"

namespace norva::tasks {

// A deadline as stored: a whole day of the user's, or an instant in UTC.
struct Due {
  std::optional<std::string> date;  // "2025-03-01"
  std::optional<std::string> at;    // "2025-03-01T08:30:00Z"
};

// "2025-03-01", or a timestamp with "Z" or an offset ("2025-03-01T09:30:00.000+01:00"),
// which is kept as the same instant in UTC. None for anything else.
std::optional<Due> parseDue(std::string_view text);
// What the wire shows: the day, or the instant.
std::optional<std::string> dueText(const Due& due);
// The user's calendar day of the deadline.
std::optional<CivilDate> dueDay(const Due& due, const UserTimeZone& zone);
// The instant a deadline comes due: a timed one at its time, a whole day at `dayTime` local.
std::optional<TimePoint> dueInstant(const Due& due, const UserTimeZone& zone, std::chrono::minutes dayTime);

enum class DueGroup { overdue, today, upcoming, undated };
// Which of the day groups a not yet completed deadline is in, seen on `today`.
DueGroup dueGroup(const Due& due, const UserTimeZone& zone, CivilDate today);

}  // namespace norva::tasks
