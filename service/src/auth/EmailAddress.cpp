#include "auth/EmailAddress.h"

#include <algorithm>

#include "http/JsonFields.h"

namespace norva {

std::string normalizeEmail(std::string_view email) {
  std::string normal = trimmed(email);
  std::transform(normal.begin(), normal.end(), normal.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return normal;
}

bool isValidEmail(std::string_view email) {
  if (email.size() < 3 || email.size() > 254) return false;
  const auto at = email.find('@');
  if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  const auto domain = email.substr(at + 1);
  const auto dot = domain.find('.');
  if (dot == std::string_view::npos || dot == 0 || domain.back() == '.') return false;
  return std::none_of(email.begin(), email.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

}  // namespace norva
