#include "integrations/SyncProgress.h"

namespace norva::integrations {

const char* phaseName(SyncPhase phase) {
  switch (phase) {
    case SyncPhase::queued:
      return "queued";
    case SyncPhase::connecting:
      return "connecting";
    case SyncPhase::syncingEmails:
      return "syncing_emails";
    case SyncPhase::counting:
      return "counting";
    case SyncPhase::processing:
      return "processing";
    case SyncPhase::toneProfile:
      return "tone_profile";
    case SyncPhase::completed:
      return "completed";
    case SyncPhase::failed:
      return "failed";
  }
  return "failed";
}

bool isActive(SyncPhase phase) { return phase != SyncPhase::completed && phase != SyncPhase::failed; }

const char* runningStatus(SyncPhase phase) {
  switch (phase) {
    case SyncPhase::queued:
      return "pending";
    case SyncPhase::processing:
    case SyncPhase::toneProfile:
      return "processing";
    default:
      return "syncing";
  }
}

nlohmann::json progressJson(const SyncProgress& progress, const std::string& language) {
  nlohmann::json answer{{"phase", phaseName(progress.phase)},
                        {"progress_percent", progress.percent},
                        {"emails_found", progress.emailsFound},
                        {"emails_analyzed", progress.emailsAnalyzed},
                        {"customers_found", progress.customersFound},
                        {"deals_found", progress.dealsFound},
                        {"tasks_extracted", progress.tasksExtracted},
                        {"tone_profile_created", progress.toneProfileCreated}};
  if (progress.days) answer["days"] = *progress.days;
  if (const auto step = syncStepText(progress.step, language); !step.empty()) answer["current_step"] = step;
  if (!progress.error.empty()) answer["error"] = syncErrorText(progress.error, language);
  return answer;
}

}  // namespace norva::integrations
