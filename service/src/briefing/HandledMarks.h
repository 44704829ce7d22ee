#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

// Marks the user puts on e-mails: "handled" (ignored or reviewed in the reply assistant) and
// "dismissed" (hidden from the briefing). One mark per e-mail and type; marking again renews it.
namespace norva::briefing {

bool isMarkType(const std::string& type);

// Marks those of the ids that are the caller's e-mails; returns how many.
int markEmails(Connection& connection, const Identity& identity, const std::vector<std::string>& emailIds,
               const std::string& type, const std::optional<nlohmann::json>& data, TimePoint now);
// Ids marked since `since`, newest first; all types when none is given.
std::vector<std::string> markedSince(Connection& connection, const Identity& identity,
                                     const std::optional<std::string>& type, TimePoint since);
// Removes the e-mail's mark of that type (every type when none); returns how many went.
int unmark(Connection& connection, const Identity& identity, const std::string& emailId,
           const std::optional<std::string>& type);

// How long a mark keeps an e-mail out of the reply assistant and the briefing.
inline constexpr int markHours = 168;

}  // namespace norva::briefing
