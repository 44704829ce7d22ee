#pragma once

#include <chrono>
#include <functional>

namespace norva {

// Injected wherever time decides an outcome (token expiry, login delays), so tests can move it.
using TimePoint = std::chrono::system_clock::time_point;
using Clock = std::function<TimePoint()>;

inline Clock systemClock() {
  return [] { return std::chrono::system_clock::now(); };
}

}  // namespace norva
