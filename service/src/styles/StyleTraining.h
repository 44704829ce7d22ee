#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Database;
struct ServiceContext;
}

// Learning a writing style from the user's Sent folder and storing it as one of their styles.
namespace norva::styles {

struct TrainingRequest {
  std::string profileName;
  int emailCount = 150;
  std::string provider;  // "gmail", "outlook" or empty for every mailbox
  bool select = false;
  std::string language = "da";  // for the error texts
};

struct TrainingResult {
  std::optional<std::string> profileId;  // none when nothing could be learned
  int fetched = 0;
  int analyzed = 0;
  int skipped = 0;
  std::string error;
};

// The progress steps as the UI names them: "finding_emails", "analyzing_emails",
// "training_model", "finalizing".
using TrainingProgress = std::function<void(const std::string& step, int percent)>;

TrainingResult trainStyle(Database& database, TimePoint now, const Identity& identity, const TrainingRequest& request,
                          const TrainingProgress& progress = {});

// The demo account gets a style learned from its demo Sent folder, selected, once.
void ensureDemoStyle(ServiceContext& context, const std::string& tenantId, const std::string& userId);

}  // namespace norva::styles
