#pragma once

#include <cstdint>
#include <string>

#include "core/Clock.h"

namespace norva {

// "2025-03-01T09:30:00Z": the one timestamp format on the wire and in the database.
std::string formatIsoTime(TimePoint time);
std::int64_t unixSeconds(TimePoint time);

}  // namespace norva
