#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

namespace norva::deals {

struct DealFilter {
  std::optional<std::string> customerId;
  std::optional<std::string> stage;
  std::optional<std::string> priority;
  std::optional<std::string> search;
};

struct NewDeal {
  std::string title;
  std::optional<std::string> description;
  std::optional<double> value;
  std::string stage = "kontakt";
  std::string priority = "medium";
  std::optional<int> probability;  // the stage's default when absent
  std::optional<std::string> customerId;
  std::optional<std::string> expectedCloseDate;
};

// Fields of a PATCH that were given; an inner empty optional means "set to null".
struct DealChanges {
  std::optional<std::string> title;
  std::optional<std::optional<std::string>> description;
  std::optional<std::optional<double>> value;
  std::optional<std::string> stage;
  std::optional<std::string> priority;
  std::optional<std::optional<int>> probability;
  std::optional<bool> probabilityManuallySet;
  std::optional<std::optional<std::string>> organizationId;
  std::optional<std::optional<std::string>> expectedCloseDate;
};

// Who moved a deal: the user, an accepted suggestion, or the assistant on its own.
enum class StageSource { user, suggestion, assistant };

// Deals of one user in one tenant. Nothing here reaches another user's rows: every statement
// is scoped by both ids, and a deal of someone else is simply "not found".
class DealStore {
 public:
  // Newest first; archived deals included (the board hides them).
  static nlohmann::json list(Connection& connection, const Identity& identity, const DealFilter& filter);
  static std::optional<nlohmann::json> find(Connection& connection, const Identity& identity, const std::string& id);
  static bool exists(Connection& connection, const Identity& identity, const std::string& id);
  static std::optional<std::string> stageOf(Connection& connection, const Identity& identity, const std::string& id);
  // The newest deal of the customer with that address that is not archived.
  static std::optional<nlohmann::json> byCustomerEmail(Connection& connection, const Identity& identity,
                                                       const std::string& email);

  static std::string create(Connection& connection, const Identity& identity, const NewDeal& deal, TimePoint now);
  // False when the user has no such deal. A stage change goes through `changeStage`.
  static bool update(Connection& connection, const Identity& identity, const std::string& id,
                     const DealChanges& changes, TimePoint now);
  // Moves the deal, records the history and the event, and retires the deal's open suggestions.
  // False when the user has no such deal; a move to the current stage changes nothing.
  static bool changeStage(Connection& connection, const Identity& identity, const std::string& id,
                          const std::string& stage, StageSource source, TimePoint now);
  static bool archive(Connection& connection, const Identity& identity, const std::string& id, TimePoint now);
  static bool remove(Connection& connection, const Identity& identity, const std::string& id);

  static nlohmann::json history(Connection& connection, const std::string& id);
  static nlohmann::json activities(Connection& connection, const Identity& identity, const std::string& id,
                                   const std::optional<std::string>& status);
  static std::string addActivity(Connection& connection, const Identity& identity, const std::string& id,
                                 const nlohmann::json& activity, TimePoint now);
  static nlohmann::json emails(Connection& connection, const Identity& identity, const std::string& id);
  static nlohmann::json signals(Connection& connection, const Identity& identity, const std::string& id, int limit);

  static void recordEvent(Connection& connection, const Identity& identity, const std::string& dealId,
                          const std::string& type, TimePoint now);
};

}  // namespace norva::deals
