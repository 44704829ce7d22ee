#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "integrations/IntegrationStore.h"
#include "integrations/SyncProgress.h"

namespace norva::integrations {

// Thrown out of SyncReporter::report once a sync was cancelled; the job just unwinds.
class SyncCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "sync cancelled"; }
};

class SyncReporter {
 public:
  virtual ~SyncReporter() = default;
  // Publishes the sync's progress; throws SyncCancelled when the sync should stop.
  virtual void report(const SyncProgress& progress) = 0;
};

// One sync of one connection. It reports every phase up to "completed" (or "failed") itself.
using SyncJob = std::function<void(const IntegrationKey& key, SyncReporter& reporter)>;

struct SyncStart {
  SyncProgress progress;
  bool started = false;  // false: a sync of this connection was already queued or running
};

// Runs full syncs on one background thread, in the order they were asked for, so that a sync
// never holds up a request and two imports never compete for the two cores and the write lock.
// Keeps the progress of each connection's latest sync for the progress calls.
class SyncRunner {
 public:
  explicit SyncRunner(SyncJob job) : job_(std::move(job)) {}
  SyncRunner(const SyncRunner&) = delete;
  SyncRunner& operator=(const SyncRunner&) = delete;
  // Stops the running sync and drops the queued ones.
  ~SyncRunner();

  // Queues a sync unless one of this connection is queued or running already.
  SyncStart start(const IntegrationKey& key);
  // The latest sync of the connection since the service started, running or ended.
  std::optional<SyncProgress> progress(const IntegrationKey& key) const;
  // Drops a queued sync, or stops the running one and waits until it has; forgets its progress.
  void cancel(const IntegrationKey& key);

 private:
  class Reporter;
  struct Entry {
    SyncProgress progress;
    bool cancelled = false;
  };

  void work();
  void run(const IntegrationKey& key);

  SyncJob job_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<IntegrationKey, Entry> entries_;
  std::deque<IntegrationKey> queue_;
  std::optional<IntegrationKey> running_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace norva::integrations
