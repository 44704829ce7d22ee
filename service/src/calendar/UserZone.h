#pragma once

#include <optional>
#include <string>

#include "core/UserTimeZone.h"

namespace norva {
class Connection;
}

namespace norva::calendar {

// The user's time zone: `given` (a request's `tz` or `time_zone`, remembered for later) when
// present, else the remembered one, else Danish time. A given name the zone database does not
// know is refused with 422 naming `field`.
UserTimeZone userZone(Connection& connection, const std::string& userId, const std::optional<std::string>& given,
                      const char* field);

// The remembered zone only (pages without a signed-in user, work without a request).
UserTimeZone rememberedZone(Connection& connection, const std::string& userId);

}  // namespace norva::calendar
