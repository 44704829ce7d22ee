#pragma once

#include <string>
#include <string_view>

namespace norva {

// Trimmed and lower-cased: one spelling per address, so "Ann@X.dk" signs in as "ann@x.dk".
std::string normalizeEmail(std::string_view email);
// A plausible address: one "@", a non-empty local part, a dotted domain, no white space.
bool isValidEmail(std::string_view normalized);

}  // namespace norva
