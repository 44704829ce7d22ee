#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Clock.h"

namespace norva::calendar {

// One VEVENT of a calendar file (an invitation attached to a mail).
struct IcsEvent {
  std::string uid;
  std::string summary;
  std::string location;
  TimePoint start;
  TimePoint end;
  std::vector<std::string> attendees;  // addresses of ATTENDEE and ORGANIZER
};

// The events of a calendar file whose start and end are UTC times ("20250314T093000Z") and whose
// end is after their start; others are skipped.
std::vector<IcsEvent> readIcsEvents(std::string_view file);

}  // namespace norva::calendar
