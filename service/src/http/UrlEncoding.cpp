/*
 * Decodes percent escapes and splits query strings and posted forms into names and values, cutting
 * at "&" and "=" before decoding so that an escaped separator stays part of its text.
 */
#include "http/UrlEncoding.h"

namespace norva {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percentDecoded(std::string_view text, bool plusIsSpace) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char c = text[index];
    // Both digits must be present, so "%4" at the end stays as it is. "%41" gives 4 * 16 + 1 = 65,
    // which is "A".
    if (c == '%' && index + 2 < text.size()) {
      const int high = hexValue(text[index + 1]);
      const int low = hexValue(text[index + 2]);
      if (high >= 0 && low >= 0) {
        result.push_back(static_cast<char>(high * 16 + low));
        // Skips the two digits. "%2B" has become "+" by now and does not meet the plus rule below.
        index += 2;
        continue;
      }
    }
    result.push_back(plusIsSpace && c == '+' ? ' ' : c);
  }
  return result;
}

std::multimap<std::string, std::string> parseQueryText(std::string_view text) {
  std::multimap<std::string, std::string> fields;
  while (!text.empty()) {
    const auto end = text.find('&');
    const auto pair = text.substr(0, end);
    if (!pair.empty()) {
      // Only the first "=" separates, so "a=b=c" gives the value "b=c".
      const auto equals = pair.find('=');
      const auto name = percentDecoded(pair.substr(0, equals), true);
      const auto value =
          equals == std::string_view::npos ? std::string() : percentDecoded(pair.substr(equals + 1), true);
      // "=x" has no name and is dropped; a repeated name keeps all its values.
      if (!name.empty()) fields.emplace(name, value);
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return fields;
}

}  // namespace norva
