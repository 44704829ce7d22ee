#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

// Mail that waits for the user's reply: an incoming inbox message to respond to, unanswered,
// in a conversation whose last message is incoming and came in before the threshold, not marked
// handled lately. The reply assistant lists it and the briefing ranks it.
namespace norva::briefing {

// Older mail is no longer "waiting"; it is simply old.
inline constexpr int waitingWindowDays = 30;

struct WaitingEmail {
  nlohmann::json email;  // the list record of the message
  double hoursWaiting = 0;
  std::optional<std::string> draftId;
  nlohmann::json draftFlags;  // the prepared draft's tool flags, or an empty object
};

// Newest first, at most `limit`.
std::vector<WaitingEmail> waitingEmails(Connection& connection, const Identity& identity, TimePoint now,
                                        int thresholdHours, const std::string& language, int limit);

}  // namespace norva::briefing
