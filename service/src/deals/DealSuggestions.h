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

namespace norva::deals {

enum class Outcome { done, notFound, notPending, dealClosed };

// What the assistant proposes and reports about the pipeline, and the user's answers to it.
class DealSuggestions {
 public:
  static nlohmann::json pendingStageSuggestions(Connection& connection, const Identity& identity, int limit);
  // Accepting moves the deal; a deal closed meanwhile stays closed (reopening is the user's own move).
  static Outcome acceptStageSuggestion(Connection& connection, const Identity& identity, const std::string& id,
                                       TimePoint now);
  static Outcome rejectStageSuggestion(Connection& connection, const Identity& identity, const std::string& id,
                                       TimePoint now);

  // None when the user has no such e-mail.
  static std::optional<nlohmann::json> suggestedDealsFor(Connection& connection, const Identity& identity,
                                                         const std::string& emailId);
  // Creates exactly one deal (its id in `dealId`) for a pending proposal.
  static Outcome acceptSuggestedDeal(Connection& connection, const Identity& identity, const std::string& id,
                                     TimePoint now, std::string& dealId);
  static Outcome rejectSuggestedDeal(Connection& connection, const Identity& identity, const std::string& id);

  static nlohmann::json notifications(Connection& connection, const Identity& identity, int limit,
                                      const std::vector<std::string>& types);
  static bool dismissNotification(Connection& connection, const Identity& identity, const std::string& id,
                                  TimePoint now);
  // "accept_all" accepts the pending stage suggestions among the chosen notifications;
  // "dismiss_all" dismisses them. No ids means all of the user's (of `type`, when given).
  static int batch(Connection& connection, const Identity& identity, const std::string& action,
                   const std::vector<std::string>& ids, const std::optional<std::string>& type, TimePoint now);

  static nlohmann::json activityFeed(Connection& connection, const Identity& identity, TimePoint since, int limit);
};

}  // namespace norva::deals
