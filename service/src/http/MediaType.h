#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace norva {

// A Content-Type value taken apart: "type/subtype" in lower case and its parameters (names in
// lower case, quoted values unquoted).
struct MediaType {
  std::string essence;
  std::map<std::string, std::string, std::less<>> parameters;

  bool is(std::string_view name) const { return essence == name; }
  std::string parameter(std::string_view name) const;
};

// None for a value that is not a media type (missing subtype, stray characters, bad quoting).
std::optional<MediaType> parseMediaType(std::string_view value);
// A Content-Disposition value ("form-data; name=\"file\"") by the same rules; `essence` holds
// the disposition type.
std::optional<MediaType> parseDisposition(std::string_view value);

}  // namespace norva
