#include "auth/PasswordHasher.h"

#include <sodium.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "http/HttpError.h"

namespace norva {

namespace {

class HashingSlots {
 public:
  void configure(std::size_t slots, std::chrono::milliseconds wait) {
    std::lock_guard lock(mutex_);
    free_ += static_cast<std::ptrdiff_t>(slots) - static_cast<std::ptrdiff_t>(slots_);
    slots_ = slots;
    wait_ = wait;
    changed_.notify_all();
  }
  void acquire() {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, wait_, [this] { return free_ > 0; })) {
      throw HttpError(429, "The service is busy. Please try again in a moment.").withHeader("Retry-After", "1");
    }
    --free_;
  }
  void release() {
    std::lock_guard lock(mutex_);
    ++free_;
    changed_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t slots_ = 2;
  std::ptrdiff_t free_ = 2;
  std::chrono::milliseconds wait_{2000};
};

HashingSlots& hashingSlots() {
  static HashingSlots slots;
  return slots;
}

class HashingSlot {
 public:
  HashingSlot() { hashingSlots().acquire(); }
  ~HashingSlot() { hashingSlots().release(); }
  HashingSlot(const HashingSlot&) = delete;
  HashingSlot& operator=(const HashingSlot&) = delete;
};

}  // namespace

void limitPasswordHashing(std::size_t slots, std::chrono::milliseconds wait) {
  hashingSlots().configure(std::max<std::size_t>(slots, 1), wait);
}

std::string hashPassword(std::string_view password) {
  const HashingSlot slot;
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return hash;
}

bool verifyPassword(const std::string& hash, std::string_view password) {
  const HashingSlot slot;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void verifyAgainstNothing(std::string_view password) {
  static const std::string decoy = hashPassword("decoy password that nobody has");
  verifyPassword(decoy, password);
}

void checkGivenPassword(std::string_view password) {
  if (password.size() > maximumPasswordLength) {
    throw invalidField("Password must be at most 1024 characters");
  }
}

void checkNewPassword(std::string_view password) {
  // Counted in characters, not bytes, as the UI counts them.
  std::size_t characters = 0;
  for (unsigned char byte : password) characters += (byte & 0xC0) != 0x80;
  if (characters < minimumPasswordLength) {
    throw invalidField("Password must be at least 8 characters");
  }
  if (password.size() > maximumPasswordLength) {
    throw invalidField("Password must be at most 1024 characters");
  }
}

}  // namespace norva
