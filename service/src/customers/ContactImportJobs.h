#pragma once

#include <atomic>
#include <string>

#include "core/BackgroundJobs.h"
#include "http/Identity.h"

namespace norva {
struct ServiceContext;
}

// Contact imports run one after the other on a background thread; each batch of rows is one
// transaction, and the job's counts are written with it, so its status is read from the database.
namespace norva::customers {

class ContactImportJobs {
 public:
  explicit ContactImportJobs(ServiceContext& context);
  // Destruction stops between two batches; a stopped job is left "failed" with what it did so far.

  void start(const Identity& identity, const std::string& jobId);
  // Runs one job on the calling thread (the queue's worker, and the benchmark).
  static void run(ServiceContext& context, const Identity& identity, const std::string& jobId,
                  const std::atomic<bool>* stopping = nullptr);

  static constexpr std::size_t batchSize = 1000;

 private:
  struct Job {
    Identity identity;
    std::string id;
  };

  ServiceContext& context_;
  WorkQueue<Job> queue_;
};

}  // namespace norva::customers
