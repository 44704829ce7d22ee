#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace norva::demo::mailbox {

// splitmix64: fully specified, so a seed gives the same mailbox on every compiler and platform
// (the standard library's distributions are not specified that tightly).
class DemoRandom {
 public:
  explicit DemoRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 <= result < count
  int below(int count) {
    return count <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(count));
  }
  // low <= result <= high
  int between(int low, int high) { return low + below(high - low + 1); }
  bool chance(int percent) { return below(100) < percent; }

  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
  }
  std::string pick(std::initializer_list<const char*> items) {
    return *(items.begin() + below(static_cast<int>(items.size())));
  }
  std::string pick(std::initializer_list<std::string> items) {
    return *(items.begin() + below(static_cast<int>(items.size())));
  }
  template <typename T>
  void shuffle(std::vector<T>& items) {
    for (auto i = items.size(); i > 1; --i) {
      std::swap(items[i - 1], items[static_cast<std::size_t>(below(static_cast<int>(i)))]);
    }
  }

 private:
  std::uint64_t state_;
};

}  // namespace norva::demo::mailbox
