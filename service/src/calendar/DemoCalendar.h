#pragma once

#include <string>

namespace norva {
struct ServiceContext;
}

namespace norva::calendar {

// For `--demo`: the demo account's calendar. The invitations in its demo mail become events at
// every start (once each); the first start also adds a believable working month around today
// (weekly meetings, focus time, a few one-off appointments, a trade fair) where it clashes with
// nothing, and two booking links with a couple of booked meetings.
void ensureDemoCalendar(ServiceContext& context, const std::string& tenantId, const std::string& userId);

}  // namespace norva::calendar
