#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Clock.h"

namespace norva {

// Slows down password guessing, for every check of a password alike (sign-in, the consent
// page's sign-in, password change). Failures count per account address and per client address:
// after the free attempts of either, each further try must wait a delay that starts at
// `baseDelay` and doubles per failure (at most 15 minutes). A record is forgotten after an hour
// without failures; an account's also at its next success. Records are keyed by a keyed hash,
// never the text itself, and the table holds at most `maxRecords` (the quietest go first).
class LoginThrottle {
 public:
  LoginThrottle(int accountFreeAttempts, int clientFreeAttempts, std::chrono::seconds baseDelay,
                std::size_t maxRecords = 10000);

  // Seconds this account must still wait before a try from this client; 0 when it may try now.
  std::int64_t secondsToWait(std::string_view account, std::string_view client, TimePoint now);
  void recordFailure(std::string_view account, std::string_view client, TimePoint now);
  void recordSuccess(std::string_view account);
  std::size_t recordCount();

 private:
  using Key = std::array<unsigned char, 16>;
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Record {
    int failures = 0;
    TimePoint lastFailure;
  };

  Key keyOf(char kind, std::string_view text) const;
  std::int64_t waitFor(const Key& key, int freeAttempts, TimePoint now) const;
  void fail(const Key& key, TimePoint now);
  std::chrono::seconds delayAfter(int failures, int freeAttempts) const;
  void makeRoom(TimePoint now);

  int accountFreeAttempts_;
  int clientFreeAttempts_;
  std::chrono::seconds baseDelay_;
  std::size_t maxRecords_;
  std::array<unsigned char, 32> hashKey_{};
  std::mutex mutex_;
  std::unordered_map<Key, Record, KeyHash> records_;
};

}  // namespace norva
