#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "integrations/SyncTexts.h"

namespace norva::integrations {

// In the order a sync passes through them.
enum class SyncPhase { queued, connecting, syncingEmails, counting, processing, toneProfile, completed, failed };

const char* phaseName(SyncPhase phase);
bool isActive(SyncPhase phase);  // queued up to tone profile: not ended yet

struct SyncProgress {
  SyncPhase phase = SyncPhase::queued;
  int percent = 0;
  std::int64_t emailsFound = 0;     // messages fetched from the mailbox
  std::int64_t emailsAnalyzed = 0;  // of those, classified so far
  std::int64_t customersFound = 0;
  std::int64_t dealsFound = 0;
  std::int64_t tasksExtracted = 0;
  std::optional<int> days;
  SyncStep step;
  bool toneProfileCreated = false;
  std::string error;  // a `syncError` id
};

// The answer of GET /integrations/{type}/sync-progress, its texts in `language`.
nlohmann::json progressJson(const SyncProgress& progress, const std::string& language);

// The integration's `sync_status` while a sync runs: "pending", "syncing" or "processing".
const char* runningStatus(SyncPhase phase);

}  // namespace norva::integrations
