#pragma once

#include <map>
#include <string>
#include <string_view>

namespace norva {

// "%41" → "A"; with `plusIsSpace` (query strings and forms) "+" → " ". A malformed escape is
// kept as it is.
std::string percentDecoded(std::string_view text, bool plusIsSpace);
// "a=1&b=x+y" → {a: "1", b: "x y"}; a name without "=" gets an empty value.
std::multimap<std::string, std::string> parseQueryText(std::string_view text);

}  // namespace norva
