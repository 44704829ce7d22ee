#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/UserTimeZone.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

namespace norva::briefing {

struct Meeting {
  std::string id;
  std::string title;
  TimePoint start;
  std::optional<std::string> emailId;  // the mail the meeting was agreed in, when known
};

// The user's meetings of their day that have not ended yet, earliest first.
std::vector<Meeting> todaysMeetings(Connection& connection, const Identity& identity, const UserTimeZone& zone,
                                    TimePoint now);

}  // namespace norva::briefing
