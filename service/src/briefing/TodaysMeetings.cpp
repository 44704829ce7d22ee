#include "briefing/TodaysMeetings.h"

namespace norva::briefing {

// The calendar store is not part of the service yet; until it is, a day has no meetings.
std::vector<Meeting> todaysMeetings(Connection&, const Identity&, const UserTimeZone&, TimePoint) { return {}; }

}  // namespace norva::briefing
