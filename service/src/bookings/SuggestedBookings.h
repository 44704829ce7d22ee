#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "calendar/CalendarStore.h"
#include "core/Clock.h"
#include "core/UserTimeZone.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

namespace norva::bookings {

// The open meeting proposals of one of the user's messages (worked out from the message the
// first time it is asked for: its calendar invitation, else the days and times its text
// proposes, read in the user's zone); none when the message is not the user's.
std::optional<nlohmann::json> suggestedBookings(Connection& connection, const Identity& identity,
                                                const std::string& emailId, const UserTimeZone& zone, TimePoint now);

// Puts the proposal into the calendar (404 when it is not the user's, 409 when already decided).
calendar::CalendarEvent acceptSuggestedBooking(Connection& connection, const Identity& identity, const std::string& id,
                                               TimePoint now);
void rejectSuggestedBooking(Connection& connection, const Identity& identity, const std::string& id);

}  // namespace norva::bookings
