#pragma once

#include <optional>
#include <compare>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Clock.h"

namespace norva {
class Connection;
}

namespace norva::integrations {

// Whose connection, and which provider: every read and write is scoped by all three.
struct IntegrationKey {
  std::string tenantId;
  std::string userId;
  std::string type;

  auto operator<=>(const IntegrationKey& other) const = default;
};

struct Integration {
  std::string id;
  std::string type;
  std::string email;
  std::string connectedAt;
  std::optional<std::string> syncStatus;  // "running", "completed" or "failed"
  std::optional<std::string> syncStartedAt;
  std::optional<std::string> syncCompletedAt;
  std::optional<std::string> syncError;
  nlohmann::json syncResult = nlohmann::json::object();  // counts of the last finished sync
};

// The user's mailbox connections.
class IntegrationStore {
 public:
  // Connects the mailbox, or refreshes the address of an existing connection (its sync history
  // stays).
  static Integration connect(Connection& connection, const IntegrationKey& key,
                             const std::string& email, TimePoint now);
  static std::optional<Integration> find(Connection& connection, const IntegrationKey& key);
  static std::vector<Integration> list(Connection& connection, const std::string& tenantId,
                                       const std::string& userId);
  // False when there was no such connection.
  static bool remove(Connection& connection, const IntegrationKey& key);

  static void recordSyncStarted(Connection& connection, const IntegrationKey& key, TimePoint now);
  static void recordSyncCompleted(Connection& connection, const IntegrationKey& key, TimePoint now,
                                  const nlohmann::json& result);
  // The last completed sync's time and counts stay: they are still the newest mail there is.
  static void recordSyncFailed(Connection& connection, const IntegrationKey& key,
                               const std::string& error);
};

}  // namespace norva::integrations
