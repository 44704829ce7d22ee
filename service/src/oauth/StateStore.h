#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/Clock.h"

namespace norva {
class Connection;
}

namespace norva::oauth {

// What a consent page was handed out for. A mailbox page belongs to the account that asked for
// it; a sign-on page to nobody yet.
struct ConsentGrant {
  std::string provider;
  std::string tenantId;
  std::string userId;
  std::string language;  // of the page: "da" or "en"
};

// The one-time `state` that ties a consent page to the authorize call that handed it out. Only
// its hash is stored; it expires after the configured minutes and is used up by the first
// decision taken with it.
class StateStore {
 public:
  // Failed sign-in tries on one consent page before the page is dead.
  static constexpr int maximumFailedAttempts = 5;

  static std::string issue(Connection& connection, const ConsentGrant& grant, TimePoint now,
                           std::chrono::seconds lifetime);
  // The live grant of `state` for this provider, left in place.
  static std::optional<ConsentGrant> find(Connection& connection, const std::string& state,
                                          std::string_view provider, TimePoint now);
  // Removes the live grant and returns it; of two concurrent callers only one gets it.
  static std::optional<ConsentGrant> consume(Connection& connection, const std::string& state,
                                             std::string_view provider, TimePoint now);
  // Counts a wrong password on the page; the state is removed at the limit.
  static void recordFailedAttempt(Connection& connection, const std::string& state);
};

}  // namespace norva::oauth
