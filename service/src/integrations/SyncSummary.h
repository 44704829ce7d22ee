#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

namespace norva::integrations {

// What a finished full sync found and created.
struct SyncSummary {
  std::int64_t emailsAnalyzed = 0;
  std::int64_t emailsCreatedNew = 0;
  std::int64_t customersFound = 0;
  std::int64_t dealsFound = 0;
  std::int64_t tasksExtracted = 0;
  std::int64_t sentEmails = 0;
  bool toneProfileCreated = false;
  bool insufficientEmailsForToneProfile = false;
};

// The summary under the names the integration's metadata and the sync history use.
nlohmann::json summaryJson(const SyncSummary& summary);

}  // namespace norva::integrations
