// The background runner of full syncs: one at a time, never two of one connection, cancellable.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "integrations/SyncRunner.h"

namespace norva::testing {
namespace {

using namespace std::chrono_literals;
using integrations::IntegrationKey;
using integrations::SyncPhase;
using integrations::SyncProgress;
using integrations::SyncReporter;
using integrations::SyncRunner;

const IntegrationKey alice{"tenant-a", "user-a", "outlook"};
const IntegrationKey bob{"tenant-b", "user-b", "outlook"};

// A job that holds in its connecting phase until the test opens the gate.
class GatedJob {
 public:
  void operator()(const IntegrationKey& key, SyncReporter& reporter) {
    {
      std::lock_guard lock(mutex_);
      started_.push_back(key.userId);
    }
    SyncProgress progress;
    progress.phase = SyncPhase::connecting;
    try {
      while (!open_) {
        reporter.report(progress);
        std::this_thread::sleep_for(2ms);
      }
    } catch (...) {
      ++unwound_;
      throw;
    }
    progress.phase = SyncPhase::completed;
    progress.percent = 100;
    reporter.report(progress);
  }

  void open() { open_ = true; }
  int unwound() const { return unwound_; }
  std::vector<std::string> started() {
    std::lock_guard lock(mutex_);
    return started_;
  }

 private:
  std::atomic<bool> open_{false};
  std::atomic<int> unwound_{0};
  std::mutex mutex_;
  std::vector<std::string> started_;
};

SyncPhase waitForPhase(SyncRunner& runner, const IntegrationKey& key, SyncPhase phase) {
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < end) {
    const auto progress = runner.progress(key);
    if (progress && progress->phase == phase) return phase;
    std::this_thread::sleep_for(2ms);
  }
  return runner.progress(key) ? runner.progress(key)->phase : SyncPhase::queued;
}

TEST(SyncRunner, RunsOneSyncAtATimeAndNeverTwoOfOneConnection) {
  GatedJob job;
  SyncRunner runner([&](const IntegrationKey& key, SyncReporter& reporter) { job(key, reporter); });

  EXPECT_TRUE(runner.start(alice).started);
  ASSERT_EQ(waitForPhase(runner, alice, SyncPhase::connecting), SyncPhase::connecting);
  const auto again = runner.start(alice);
  EXPECT_FALSE(again.started);
  EXPECT_EQ(again.progress.phase, SyncPhase::connecting) << "the caller follows the running sync";

  const auto other = runner.start(bob);
  EXPECT_TRUE(other.started);
  EXPECT_EQ(other.progress.phase, SyncPhase::queued);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(runner.progress(bob)->phase, SyncPhase::queued) << "waits while another sync runs";

  job.open();
  EXPECT_EQ(waitForPhase(runner, alice, SyncPhase::completed), SyncPhase::completed);
  EXPECT_EQ(waitForPhase(runner, bob, SyncPhase::completed), SyncPhase::completed);
  EXPECT_EQ(job.started(), (std::vector<std::string>{"user-a", "user-b"}));

  // An ended sync can be started again.
  EXPECT_TRUE(runner.start(alice).started);
  EXPECT_EQ(waitForPhase(runner, alice, SyncPhase::completed), SyncPhase::completed);
}

TEST(SyncRunner, CancelStopsTheRunningSyncBeforeItReturnsAndDropsAQueuedOne) {
  GatedJob job;
  SyncRunner runner([&](const IntegrationKey& key, SyncReporter& reporter) { job(key, reporter); });
  runner.start(alice);
  runner.start(bob);
  ASSERT_EQ(waitForPhase(runner, alice, SyncPhase::connecting), SyncPhase::connecting);

  runner.cancel(bob);
  runner.cancel(alice);
  EXPECT_EQ(job.unwound(), 1) << "the running job has unwound when cancel returns";
  EXPECT_FALSE(runner.progress(alice).has_value());
  EXPECT_FALSE(runner.progress(bob).has_value());
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(job.started(), std::vector<std::string>{"user-a"}) << "the queued sync never ran";
  runner.cancel(alice);  // nothing left to cancel
}

TEST(SyncRunner, AJobThatThrowsEndsFailedAndOneThatSaysNothingEndsCompleted) {
  SyncRunner runner([](const IntegrationKey& key, SyncReporter&) {
    if (key.userId == "user-a") throw std::runtime_error("disk full at /secret/path");
  });
  runner.start(alice);
  runner.start(bob);
  ASSERT_EQ(waitForPhase(runner, alice, SyncPhase::failed), SyncPhase::failed);
  EXPECT_EQ(runner.progress(alice)->error.find("/secret/path"), std::string::npos) << "no internals in the answer";
  EXPECT_FALSE(runner.progress(alice)->error.empty());
  ASSERT_EQ(waitForPhase(runner, bob, SyncPhase::completed), SyncPhase::completed);
  EXPECT_EQ(runner.progress(bob)->percent, 100);
}

TEST(SyncRunner, StoppingTheServiceStopsARunningSync) {
  GatedJob job;
  {
    SyncRunner runner([&](const IntegrationKey& key, SyncReporter& reporter) { job(key, reporter); });
    runner.start(alice);
    runner.start(bob);
    ASSERT_EQ(waitForPhase(runner, alice, SyncPhase::connecting), SyncPhase::connecting);
  }
  EXPECT_EQ(job.unwound(), 1);
  EXPECT_EQ(job.started(), std::vector<std::string>{"user-a"});
}

}  // namespace
}  // namespace norva::testing
