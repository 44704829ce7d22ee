#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Clock.h"

namespace norva::calendar {

// An ISO 8601 timestamp as browsers and calendar programs write it: "2025-03-01T09:30:00Z",
// with optional fractional seconds ("…:00.000Z") or an offset ("+01:00"); seconds may be
// omitted. None for anything else, including impossible dates.
std::optional<TimePoint> parseTimestamp(std::string_view text);

// "20250314T093000Z" (UTC, as calendar files write it); none for anything else.
std::optional<TimePoint> parseIcsTimestamp(std::string_view text);

}  // namespace norva::calendar
