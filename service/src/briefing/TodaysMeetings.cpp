#include "briefing/TodaysMeetings.h"

#include <chrono>

#include "calendar/CalendarStore.h"

namespace norva::briefing {

std::vector<Meeting> todaysMeetings(Connection& connection, const Identity& identity, const UserTimeZone& zone,
                                    TimePoint now) {
  const auto today = zone.dateOf(now);
  calendar::EventRange range;
  range.start = now;
  range.end = zone.startOf(std::chrono::sys_days(today) + std::chrono::days(1));
  std::vector<Meeting> meetings;
  for (const auto& event : calendar::CalendarStore::list(connection, identity, range)) {
    // A day-long entry (a holiday, a trip) is no meeting to prepare for.
    if (event.allDay || event.end <= now) continue;
    meetings.push_back({event.id, event.title, event.start, std::nullopt});
  }
  return meetings;
}

}  // namespace norva::briefing
