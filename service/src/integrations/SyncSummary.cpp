#include "integrations/SyncSummary.h"

namespace norva::integrations {

nlohmann::json summaryJson(const SyncSummary& summary) {
  return {{"emails_analyzed", summary.emailsAnalyzed},
          {"emails_created_new", summary.emailsCreatedNew},
          {"customers_found", summary.customersFound},
          {"deals_found", summary.dealsFound},
          {"tasks_extracted", summary.tasksExtracted},
          {"sent_emails", summary.sentEmails},
          {"tone_profile_created", summary.toneProfileCreated},
          {"insufficient_emails_for_tone_profile", summary.insufficientEmailsForToneProfile}};
}

}  // namespace norva::integrations
