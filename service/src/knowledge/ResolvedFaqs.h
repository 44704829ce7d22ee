#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

namespace norva::knowledge {

struct ResolvedFilter {
  std::int64_t days = 30;
  std::int64_t limit = 100;
  std::optional<std::string> status;  // "sent" or "draft"; none for both
};

// Mails answered from an FAQ template: each reply draft written with the FAQ tool, newest first,
// with its mail and the template. `total` counts them all, `emails` holds up to the limit.
nlohmann::json resolvedFaqEmails(Connection& connection, const Identity& identity, const ResolvedFilter& filter,
                                 TimePoint now);

}  // namespace norva::knowledge
