#pragma once

#include <optional>
#include <string>

#include "core/BackgroundJobs.h"
#include "http/Identity.h"
#include "styles/StyleTraining.h"

namespace norva {
struct ServiceContext;
}

// Style learning started from the list page: one background thread works through the queue,
// and the page polls each job's progress.
namespace norva::styles {

struct StyleJobStatus {
  std::string id;
  std::string tenantId;
  std::string userId;
  std::string status = "pending";  // "pending", "running", "completed", "failed"
  std::string step;                // the progress step, empty before the first
  int percent = 0;
  std::string profileId;
  std::string error;
};

class StyleJobs {
 public:
  explicit StyleJobs(ServiceContext& context);

  StyleJobStatus start(const Identity& identity, TrainingRequest request);
  // Only the account that started a job sees it.
  std::optional<StyleJobStatus> find(const Identity& identity, const std::string& id) const;

 private:
  struct Job {
    std::string id;
    Identity identity;
    TrainingRequest request;
  };
  void run(const Job& job);

  ServiceContext& context_;
  JobStatuses<StyleJobStatus> statuses_;
  WorkQueue<Job> queue_;  // last: stopped first, while what its job uses still exists
};

}  // namespace norva::styles
