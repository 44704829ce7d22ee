#pragma once

#include <string>
#include <string_view>

namespace norva {

// The longest address a sign-in takes; anything longer is refused before it is looked at.
inline constexpr std::size_t maximumEmailBytes = 320;

// Trimmed and lower-cased: one spelling per address, so "Ann@X.dk" signs in as "ann@x.dk".
std::string normalizeEmail(std::string_view email);
// A plausible address: one "@", a non-empty local part, a dotted domain, no white space.
bool isValidEmail(std::string_view normalized);

}  // namespace norva
