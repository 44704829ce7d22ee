/*
 * Finds meeting times by walking the working days one at a time and trying each wall-clock start
 * on the grid. Both public functions go through eachSlot, which is why a slot that is offered is
 * also accepted when checked later with the same rules and busy times. The callback decides when
 * the walk stops.
 */
#include "calendar/FreeSlots.h"

#include <algorithm>

namespace norva::calendar {

namespace {

using std::chrono::minutes;

bool clear(const std::vector<Interval>& busy, TimePoint start, TimePoint end, minutes buffer) {
  for (const auto& taken : busy) {
    // The buffer widens the busy time on both sides. With 15 minutes around 10:00 to 11:00, a
    // start at 11:00 is refused and one at 11:15 is allowed.
    if (taken.start - buffer < end && start < taken.end + buffer) return false;
  }
  return true;
}

unsigned mondayIndex(CivilDate date) { return std::chrono::weekday(std::chrono::sys_days(date)).iso_encoding() - 1; }

// Calls `take(slot)` for each slot in order until it answers false.
template <typename Take>
void eachSlot(const UserTimeZone& zone, const SlotRules& rules, const std::vector<Interval>& busy, Take&& take) {
  // A step of zero would never advance the inner loop.
  if (rules.length <= minutes(0) || rules.step <= minutes(0) || rules.until <= rules.notBefore) return;
  const auto first = std::chrono::sys_days(zone.dateOf(rules.notBefore));
  const auto last = std::chrono::sys_days(zone.dateOf(rules.until));
  for (auto day = first; day <= last; day += std::chrono::days(1)) {
    const CivilDate date(day);
    if (!rules.hours.days[mondayIndex(date)]) continue;
    const auto closes = zone.at(date, rules.hours.dayEnd);
    // The whole meeting must fit before closing: with a 17:00 end and 60 minutes, the last start
    // tried is 16:00.
    for (auto wall = rules.hours.dayStart; wall + rules.length <= rules.hours.dayEnd; wall += rules.step) {
      const auto start = zone.at(date, wall);
      // A wall time the clocks skip has no instant of its own.
      if (zone.timeOfDay(start) != wall || zone.dateOf(start) != date) continue;
      const auto end = start + rules.length;
      // The loop compares wall-clock times, while this compares real instants, which differ when
      // the clocks change during a slot.
      if (start < rules.notBefore || start >= rules.until || end > closes) continue;
      if (!clear(busy, start, end, rules.buffer)) continue;
      if (!take(Interval{start, end})) return;
    }
  }
}

}  // namespace

std::vector<Interval> freeSlots(const UserTimeZone& zone, const SlotRules& rules, std::vector<Interval> busy,
                                std::size_t limit) {
  std::vector<Interval> slots;
  if (limit == 0) return slots;
  std::sort(busy.begin(), busy.end(), [](const Interval& a, const Interval& b) { return a.start < b.start; });
  eachSlot(zone, rules, busy, [&](const Interval& slot) {
    slots.push_back(slot);
    return slots.size() < limit;
  });
  return slots;
}

bool isFreeSlot(const UserTimeZone& zone, const SlotRules& rules, const std::vector<Interval>& busy, TimePoint start) {
  SlotRules day = rules;
  // Only the day of `start` needs walking.
  day.notBefore = std::max(rules.notBefore, zone.startOf(zone.dateOf(start)));
  // The limit excludes starts at or after it, so it has to lie just beyond `start` for that slot
  // to be tried.
  day.until = std::min(rules.until, start + std::chrono::minutes(1));
  bool found = false;
  eachSlot(zone, day, busy, [&](const Interval& slot) {
    if (slot.start == start) found = true;
    // Stops at a match or once the walk has passed `start`, as later slots can't match.
    return !found && slot.start < start;
  });
  return found;
}

}  // namespace norva::calendar
