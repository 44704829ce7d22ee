/*
 * Checks the shape of a phone number in one pass, counting digits and giving up at the first
 * character that is neither digit nor separator.
 */
#include "customers/PhoneNumber.h"

namespace norva::customers {

bool isPhoneNumber(std::string_view text) {
  // One plus is taken off; a second, as in "++45", reaches the loop and is refused.
  if (text.starts_with('+')) text.remove_prefix(1);
  int digits = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c != ' ' && c != '-' && c != '.' && c != '/' && c != '(' && c != ')') {
      return false;
    }
  }
  return digits >= 6 && digits <= 15;
}

}  // namespace norva::customers
