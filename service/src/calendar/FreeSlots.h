#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

#include "core/Clock.h"
#include "core/UserTimeZone.h"

namespace norva::calendar {

// When meetings may take place, in the owner's wall-clock time.
struct WorkingHours {
  std::array<bool, 7> days{true, true, true, true, true, false, false};  // Monday first
  std::chrono::minutes dayStart{9 * 60};
  std::chrono::minutes dayEnd{17 * 60};
};

struct Interval {
  TimePoint start;
  TimePoint end;
};

struct SlotRules {
  WorkingHours hours;
  std::chrono::minutes length{30};
  // Kept free before and after every busy interval.
  std::chrono::minutes buffer{0};
  // Slots start on this grid of wall-clock minutes from the day's start.
  std::chrono::minutes step{30};
  TimePoint notBefore;  // the first possible start (now plus any notice)
  TimePoint until;      // no slot starts at or after this
};

// Free slots in `zone`, earliest first, at most `limit`: inside working hours on working days,
// of the full length, clear of every busy interval by the buffer. Wall-clock times are kept on
// daylight-saving days (a 09:00 start stays 09:00); a slot whose start the change skips is left out.
std::vector<Interval> freeSlots(const UserTimeZone& zone, const SlotRules& rules, std::vector<Interval> busy,
                                std::size_t limit);

// True when [start, end) is one of the slots the rules offer (same grid, same checks).
bool isFreeSlot(const UserTimeZone& zone, const SlotRules& rules, const std::vector<Interval>& busy, TimePoint start);

}  // namespace norva::calendar
