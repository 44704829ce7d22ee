#pragma once

#include <string_view>

namespace norva::customers {

// A phone number as people write it: an optional leading "+", then digits with blanks, dashes,
// points, slashes or parentheses between them; 6 to 15 digits.
bool isPhoneNumber(std::string_view text);

}  // namespace norva::customers
