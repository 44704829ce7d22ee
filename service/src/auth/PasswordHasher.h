#pragma once

#include <string>
#include <string_view>

namespace norva {

// argon2id with libsodium's interactive limits; the result carries its own salt and parameters.
std::string hashPassword(std::string_view password);
bool verifyPassword(const std::string& hash, std::string_view password);
// Spends the time of one verification, so an unknown address answers as slowly as a known one.
void verifyAgainstNothing(std::string_view password);

inline constexpr std::size_t minimumPasswordLength = 8;
inline constexpr std::size_t maximumPasswordLength = 1024;

// Throws 422 with the sentence the UI shows for a password that is too short or too long.
void checkNewPassword(std::string_view password);

}  // namespace norva
