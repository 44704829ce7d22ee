#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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
  StyleJobs(const StyleJobs&) = delete;
  StyleJobs& operator=(const StyleJobs&) = delete;
  ~StyleJobs();

  StyleJobStatus start(const Identity& identity, TrainingRequest request);
  // Only the account that started a job sees it.
  std::optional<StyleJobStatus> find(const Identity& identity, const std::string& id) const;

 private:
  struct Job {
    std::string id;
    Identity identity;
    TrainingRequest request;
  };
  void work();

  ServiceContext& context_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, StyleJobStatus> statuses_;
  std::deque<std::string> finished_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace norva::styles
