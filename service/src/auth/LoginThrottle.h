#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/Clock.h"

namespace norva {

// Slows down guessing: after `freeAttempts` failed sign-ins for one address, each further try
// must wait a delay that starts at `baseDelay` and doubles per failure (at most 15 minutes).
// An address is forgotten after an hour without failures, or at its next successful sign-in.
class LoginThrottle {
 public:
  LoginThrottle(int freeAttempts, std::chrono::seconds baseDelay)
      : freeAttempts_(freeAttempts), baseDelay_(baseDelay) {}

  // Seconds the address must still wait before its next try; 0 when it may try now.
  std::int64_t secondsToWait(const std::string& email, TimePoint now);
  void recordFailure(const std::string& email, TimePoint now);
  void recordSuccess(const std::string& email);

 private:
  struct Record {
    int failures = 0;
    TimePoint lastFailure;
  };

  std::chrono::seconds delayAfter(int failures) const;
  void forgetQuietAddresses(TimePoint now);

  int freeAttempts_;
  std::chrono::seconds baseDelay_;
  std::mutex mutex_;
  std::unordered_map<std::string, Record> records_;
};

}  // namespace norva
