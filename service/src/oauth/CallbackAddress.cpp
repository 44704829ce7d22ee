#include "oauth/CallbackAddress.h"

namespace norva::oauth {

std::string percentEncode(std::string_view text) {
  constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~';
    if (unreserved) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += hex[byte >> 4];
      encoded += hex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string callbackAddress(std::string_view provider,
                            const std::vector<std::pair<std::string, std::string>>& parameters) {
  std::string address = "norva://oauth-callback/" + percentEncode(provider);
  char separator = '?';
  for (const auto& [name, value] : parameters) {
    address += separator + percentEncode(name) + '=' + percentEncode(value);
    separator = '&';
  }
  return address;
}

}  // namespace norva::oauth
