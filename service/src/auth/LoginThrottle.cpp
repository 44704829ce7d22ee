#include "auth/LoginThrottle.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace norva {

namespace {
constexpr std::chrono::seconds maximumDelay{15 * 60};
constexpr std::chrono::seconds forgetAfter{60 * 60};
}  // namespace

LoginThrottle::LoginThrottle(int accountFreeAttempts, int clientFreeAttempts,
                             std::chrono::seconds baseDelay, std::size_t maxRecords)
    : accountFreeAttempts_(accountFreeAttempts),
      clientFreeAttempts_(clientFreeAttempts),
      baseDelay_(baseDelay),
      maxRecords_(std::max<std::size_t>(maxRecords, 2)) {
  // A key of this process only: the table's keys reveal nothing and cannot be aimed at.
  randombytes_buf(hashKey_.data(), hashKey_.size());
}

std::size_t LoginThrottle::KeyHash::operator()(const Key& key) const {
  std::size_t value = 0;
  std::memcpy(&value, key.data(), sizeof value);
  return value;
}

LoginThrottle::Key LoginThrottle::keyOf(char kind, std::string_view text) const {
  Key key{};
  crypto_generichash_state state;
  crypto_generichash_init(&state, hashKey_.data(), hashKey_.size(), key.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&kind), 1);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  crypto_generichash_final(&state, key.data(), key.size());
  return key;
}

std::chrono::seconds LoginThrottle::delayAfter(int failures, int freeAttempts) const {
  if (failures < freeAttempts) return std::chrono::seconds{0};
  std::chrono::seconds delay = baseDelay_;
  for (int step = freeAttempts; step < failures && delay < maximumDelay; ++step) delay *= 2;
  return std::min(delay, maximumDelay);
}

std::int64_t LoginThrottle::waitFor(const Key& key, int freeAttempts, TimePoint now) const {
  const auto found = records_.find(key);
  if (found == records_.end()) return 0;
  const auto allowedAt = found->second.lastFailure + delayAfter(found->second.failures, freeAttempts);
  if (allowedAt <= now) return 0;
  const auto remaining = std::chrono::ceil<std::chrono::seconds>(allowedAt - now);
  return std::max<std::int64_t>(1, remaining.count());
}

std::int64_t LoginThrottle::secondsToWait(std::string_view account, std::string_view client, TimePoint now) {
  const auto accountKey = keyOf('a', account);
  const auto clientKey = keyOf('c', client);
  std::lock_guard lock(mutex_);
  return std::max(waitFor(accountKey, accountFreeAttempts_, now), waitFor(clientKey, clientFreeAttempts_, now));
}

void LoginThrottle::recordFailure(std::string_view account, std::string_view client, TimePoint now) {
  const auto accountKey = keyOf('a', account);
  const auto clientKey = keyOf('c', client);
  std::lock_guard lock(mutex_);
  fail(accountKey, now);
  fail(clientKey, now);
}

void LoginThrottle::fail(const Key& key, TimePoint now) {
  auto found = records_.find(key);
  if (found == records_.end()) {
    makeRoom(now);
    found = records_.emplace(key, Record{}).first;
  }
  auto& record = found->second;
  if (record.failures > 0 && now - record.lastFailure > forgetAfter) record.failures = 0;
  record.failures += 1;
  record.lastFailure = now;
}

// Quiet records go first; a table still full then loses its oldest record.
void LoginThrottle::makeRoom(TimePoint now) {
  if (records_.size() < maxRecords_) return;
  for (auto record = records_.begin(); record != records_.end();) {
    record = now - record->second.lastFailure > forgetAfter ? records_.erase(record) : std::next(record);
  }
  if (records_.size() < maxRecords_) return;
  const auto oldest = std::min_element(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
    return a.second.lastFailure < b.second.lastFailure;
  });
  records_.erase(oldest);
}

void LoginThrottle::recordSuccess(std::string_view account) {
  const auto accountKey = keyOf('a', account);
  std::lock_guard lock(mutex_);
  records_.erase(accountKey);
}

std::size_t LoginThrottle::recordCount() {
  std::lock_guard lock(mutex_);
  return records_.size();
}

}  // namespace norva
