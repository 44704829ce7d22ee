#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/Clock.h"

namespace norva {

// At most `limit` actions per key (a client address) in each window of `window`; the table of
// keys is bounded, so a flood from many addresses cannot grow it without end.
class RateLimit {
 public:
  RateLimit(int limit, std::chrono::seconds window, std::size_t maxKeys = 10000)
      : limit_(limit), window_(window), maxKeys_(maxKeys) {}

  // Counts one action; answers 0 when it may go ahead, else the seconds until the window ends.
  std::int64_t take(const std::string& key, TimePoint now) {
    std::lock_guard lock(mutex_);
    auto found = windows_.find(key);
    if (found == windows_.end() || now >= found->second.start + window_) {
      if (found == windows_.end() && windows_.size() >= maxKeys_) forgetEnded(now);
      if (found == windows_.end() && windows_.size() >= maxKeys_) windows_.clear();
      windows_[key] = {now, 1};
      return 0;
    }
    if (found->second.count >= limit_) {
      const auto left = std::chrono::ceil<std::chrono::seconds>(found->second.start + window_ - now);
      return std::max<std::int64_t>(1, left.count());
    }
    ++found->second.count;
    return 0;
  }

 private:
  struct Window {
    TimePoint start;
    int count = 0;
  };

  void forgetEnded(TimePoint now) {
    for (auto it = windows_.begin(); it != windows_.end();) {
      it = now >= it->second.start + window_ ? windows_.erase(it) : std::next(it);
    }
  }

  int limit_;
  std::chrono::seconds window_;
  std::size_t maxKeys_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
};

}  // namespace norva
