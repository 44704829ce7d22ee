#include "integrations/IntegrationJson.h"

#include <string>

#include "integrations/FullSync.h"

namespace norva::integrations {

namespace {


std::int64_t resultCount(const Integration& integration, const char* field) {
  const auto found = integration.syncResult.find(field);
  return found != integration.syncResult.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

// A "running" mark with no sync in memory is a sync the service was stopped in the middle of.
std::optional<std::string> recordedStatus(const Integration& integration) {
  if (integration.syncStatus == "running") return "failed";
  return integration.syncStatus;
}

std::optional<std::string> recordedError(const Integration& integration) {
  if (integration.syncStatus == "running") return syncError::interrupted;
  if (integration.syncStatus == "failed") return integration.syncError;
  return std::nullopt;
}

}  // namespace

nlohmann::json connectedJson(const Integration& integration, const MailboxType& type,
                             const std::optional<SyncProgress>& running, const std::string& language) {
  nlohmann::json metadata = integration.syncResult;
  metadata.erase("sent_emails");
  if (running && isActive(running->phase)) {
    metadata["sync_status"] = runningStatus(running->phase);
    metadata["sync_phase"] = phaseName(running->phase);
    metadata["progress_percent"] = running->percent;
    metadata["emails_analyzed"] = running->emailsAnalyzed;
    metadata["customers_found"] = running->customersFound;
    metadata["deals_found"] = running->dealsFound;
  } else if (const auto status = recordedStatus(integration)) {
    metadata["sync_status"] = *status;
    if (const auto error = recordedError(integration)) metadata["sync_error"] = syncErrorText(*error, language);
  }
  if (integration.syncCompletedAt) metadata["sync_completed_at"] = *integration.syncCompletedAt;

  return {{"id", integration.id},
          {"integration_type", integration.type},
          {"type", integration.type},
          {"name", type.name},
          {"description", type.description},
          {"email", integration.email},
          {"external_account_id", integration.email},
          {"status", "active"},
          {"connected_at", integration.connectedAt},
          {"created_at", integration.connectedAt},
          {"last_sync_at", integration.syncCompletedAt ? nlohmann::json(*integration.syncCompletedAt) : nullptr},
          {"metadata", metadata}};
}

nlohmann::json availableJson(const MailboxType& type) {
  return {{"integration_type", type.type},
          {"type", type.type},
          {"name", type.name},
          {"description", type.description}};
}

std::optional<SyncProgress> recordedProgress(const Integration& integration) {
  const auto status = recordedStatus(integration);
  if (!status) return std::nullopt;
  SyncProgress progress;
  progress.days = fullSyncDays;
  if (*status == "completed") {
    progress.phase = SyncPhase::completed;
    progress.percent = 100;
    progress.emailsFound = resultCount(integration, "emails_analyzed");
    progress.emailsAnalyzed = progress.emailsFound;
    progress.customersFound = resultCount(integration, "customers_found");
    progress.dealsFound = resultCount(integration, "deals_found");
    progress.tasksExtracted = resultCount(integration, "tasks_extracted");
    progress.toneProfileCreated = integration.syncResult.value("tone_profile_created", false);
  } else {
    progress.phase = SyncPhase::failed;
    progress.error = recordedError(integration).value_or(syncError::failed);
  }
  return progress;
}

}  // namespace norva::integrations
