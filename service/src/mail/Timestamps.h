#pragma once

#include <optional>
#include <string_view>

#include "core/Clock.h"

namespace norva::mail {

// Reads the store's "2025-03-01T09:30:00Z"; none for any other text.
std::optional<TimePoint> parseIsoTime(std::string_view text);

}  // namespace norva::mail
