#include "auth/LoginThrottle.h"

#include <algorithm>

namespace norva {

namespace {
constexpr std::chrono::seconds maximumDelay{15 * 60};
constexpr std::chrono::seconds forgetAfter{60 * 60};
constexpr std::size_t pruneAbove = 10000;
}  // namespace

std::chrono::seconds LoginThrottle::delayAfter(int failures) const {
  if (failures < freeAttempts_) return std::chrono::seconds{0};
  std::chrono::seconds delay = baseDelay_;
  for (int step = freeAttempts_; step < failures && delay < maximumDelay; ++step) delay *= 2;
  return std::min(delay, maximumDelay);
}

std::int64_t LoginThrottle::secondsToWait(const std::string& email, TimePoint now) {
  std::lock_guard lock(mutex_);
  const auto found = records_.find(email);
  if (found == records_.end()) return 0;
  const auto allowedAt = found->second.lastFailure + delayAfter(found->second.failures);
  if (allowedAt <= now) return 0;
  const auto remaining = std::chrono::ceil<std::chrono::seconds>(allowedAt - now);
  return std::max<std::int64_t>(1, remaining.count());
}

void LoginThrottle::recordFailure(const std::string& email, TimePoint now) {
  std::lock_guard lock(mutex_);
  if (records_.size() > pruneAbove) forgetQuietAddresses(now);
  auto& record = records_[email];
  if (record.failures > 0 && now - record.lastFailure > forgetAfter) record.failures = 0;
  record.failures += 1;
  record.lastFailure = now;
}

void LoginThrottle::recordSuccess(const std::string& email) {
  std::lock_guard lock(mutex_);
  records_.erase(email);
}

void LoginThrottle::forgetQuietAddresses(TimePoint now) {
  for (auto record = records_.begin(); record != records_.end();) {
    record = now - record->second.lastFailure > forgetAfter ? records_.erase(record)
                                                            : std::next(record);
  }
}

}  // namespace norva
