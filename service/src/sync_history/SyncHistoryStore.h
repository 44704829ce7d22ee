#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {

class Connection;

// What one mailbox sync found and created. The sync that ran writes it; the sync status banner
// and the dashboard's summary card read the newest entry.
struct SyncRecord {
  std::string provider;  // "outlook" or "gmail"
  std::string integrationEmail;
  std::string status = "completed";  // "completed" once finished; "failed" when it broke off
  TimePoint startedAt;
  std::optional<TimePoint> completedAt;
  std::int64_t emailsAnalyzed = 0;
  std::int64_t customersFound = 0;
  std::int64_t dealsFound = 0;
  std::int64_t tasksExtracted = 0;
  std::optional<std::int64_t> emailsCreatedNew;
  std::optional<std::int64_t> customersCreatedNew;
  std::optional<std::int64_t> dealsCreatedNew;
  std::optional<std::int64_t> tasksCreatedNew;
  bool toneProfileCreated = false;
  std::optional<std::string> toneProfileId;
  bool insufficientEmailsForToneProfile = false;
  std::optional<std::string> industryCategoryDetected;
  std::optional<std::string> industryCategoryCurrent;
  std::optional<std::string> industryCategoryPrevious;
};

class SyncHistoryStore {
 public:
  // Returns the new entry's id.
  static std::string record(Connection& connection, const std::string& tenantId, const std::string& userId,
                            const SyncRecord& sync, TimePoint now);
  // The newest entry as `LatestSync`; none before the first sync.
  static std::optional<nlohmann::json> latest(Connection& connection, const Identity& identity);

  // The banner and the card start visible and stay hidden once the user closes either.
  static bool isWidgetHidden(Connection& connection, const Identity& identity);
  static void setWidgetHidden(Connection& connection, const Identity& identity, bool hidden, TimePoint now);
};

}  // namespace norva
