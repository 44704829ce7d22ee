#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "http/Identity.h"

// Long work started by a request (imports, style learning) runs on one background thread per
// kind, in the order it was asked for, while the screens poll its status.
namespace norva {

// One worker thread taking queued jobs in order. Destroying the queue drops the jobs still
// waiting, raises `stopping()` for the one running, and waits for it to return.
template <typename Job>
class WorkQueue {
 public:
  explicit WorkQueue(std::function<void(Job&)> run) : run_(std::move(run)), worker_([this] { work(); }) {}
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;
  ~WorkQueue() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      queue_.clear();
    }
    changed_.notify_all();
    worker_.join();
  }

  void push(Job job) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
    }
    changed_.notify_all();
  }

  const std::atomic<bool>& stopping() const { return stopping_; }

 private:
  void work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      run_(job);
    }
  }

  std::function<void(Job&)> run_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  std::atomic<bool> stopping_ = false;
  std::thread worker_;  // last, so that it starts once everything it uses exists
};

// The statuses the screens poll, each visible only to the account that started the job. Finished
// ones stay readable for a while; beyond `keptFinished` the oldest are forgotten.
template <typename Status>
class JobStatuses {
 public:
  explicit JobStatuses(std::size_t keptFinished) : keptFinished_(keptFinished) {}

  void add(const Status& status) {
    std::lock_guard lock(mutex_);
    statuses_[status.id] = status;
  }

  std::optional<Status> find(const Identity& identity, const std::string& id) const {
    std::lock_guard lock(mutex_);
    const auto found = statuses_.find(id);
    if (found == statuses_.end() || found->second.tenantId != identity.tenantId ||
        found->second.userId != identity.userId) {
      return std::nullopt;
    }
    return found->second;
  }

  // Changes a job's status under the lock; returns the status as changed.
  Status update(const std::string& id, const std::function<void(Status&)>& change) {
    std::lock_guard lock(mutex_);
    auto& status = statuses_.at(id);
    change(status);
    return status;
  }

  void finished(const std::string& id) {
    std::lock_guard lock(mutex_);
    finished_.push_back(id);
    while (finished_.size() > keptFinished_) {
      statuses_.erase(finished_.front());
      finished_.pop_front();
    }
  }

 private:
  const std::size_t keptFinished_;
  mutable std::mutex mutex_;
  std::map<std::string, Status> statuses_;
  std::deque<std::string> finished_;  // oldest first
};

}  // namespace norva
