#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace norva {

// argon2id with libsodium's interactive limits; the result carries its own salt and parameters.
// Each run holds 64 MiB, so at most a few run at once in the whole process; a caller that finds
// none free within the wait gets 429 with Retry-After (HttpError).
std::string hashPassword(std::string_view password);
bool verifyPassword(const std::string& hash, std::string_view password);
// Spends the time of one verification, so an unknown address answers as slowly as a known one.
void verifyAgainstNothing(std::string_view password);

// The process-wide bound on concurrent hashing: `slots` runs, waiting at most `wait` for one.
void limitPasswordHashing(std::size_t slots, std::chrono::milliseconds wait);

inline constexpr std::size_t minimumPasswordLength = 8;
inline constexpr std::size_t maximumPasswordLength = 1024;

// Throws 422 with the sentence the UI shows for a password that is too short or too long.
void checkNewPassword(std::string_view password);
// Throws 422 for a password given to be checked that no account can have (over the maximum),
// before any hashing.
void checkGivenPassword(std::string_view password);

}  // namespace norva
