#include "integrations/SyncRunner.h"

#include <algorithm>

namespace norva::integrations {

class SyncRunner::Reporter : public SyncReporter {
 public:
  Reporter(SyncRunner& runner, IntegrationKey key) : runner_(runner), key_(std::move(key)) {}

  void report(const SyncProgress& progress) override {
    std::lock_guard lock(runner_.mutex_);
    auto& entry = runner_.entries_.at(key_);
    if (entry.cancelled || runner_.stopping_) throw SyncCancelled();
    entry.progress = progress;
  }

 private:
  SyncRunner& runner_;
  IntegrationKey key_;
};

SyncRunner::~SyncRunner() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

SyncStart SyncRunner::start(const IntegrationKey& key) {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(key);
  if (found != entries_.end() && isActive(found->second.progress.phase)) {
    return {found->second.progress, false};
  }
  entries_[key] = Entry{};
  queue_.push_back(key);
  if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  changed_.notify_all();
  return {entries_[key].progress, true};
}

std::optional<SyncProgress> SyncRunner::progress(const IntegrationKey& key) const {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  return found->second.progress;
}

void SyncRunner::cancel(const IntegrationKey& key) {
  std::unique_lock lock(mutex_);
  queue_.erase(std::remove(queue_.begin(), queue_.end(), key), queue_.end());
  const auto found = entries_.find(key);
  if (found == entries_.end()) return;
  found->second.cancelled = true;
  changed_.wait(lock, [&] { return running_ != key; });
  entries_.erase(key);
}

void SyncRunner::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    const IntegrationKey key = queue_.front();
    queue_.pop_front();
    running_ = key;
    lock.unlock();
    run(key);
    lock.lock();
    running_.reset();
    changed_.notify_all();
  }
}

void SyncRunner::run(const IntegrationKey& key) {
  Reporter reporter(*this, key);
  std::optional<std::string> failure;
  try {
    job_(key, reporter);
  } catch (const SyncCancelled&) {
    return;
  } catch (const std::exception&) {
    failure = syncError::failed;
  } catch (...) {
    failure = syncError::failed;
  }
  // A job that ends without saying how is completed, or failed when it threw.
  std::lock_guard lock(mutex_);
  auto& progress = entries_.at(key).progress;
  if (failure) {
    progress.phase = SyncPhase::failed;
    progress.error = *failure;
  } else if (isActive(progress.phase)) {
    progress.phase = SyncPhase::completed;
    progress.percent = 100;
  }
}

}  // namespace norva::integrations
