#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace norva {

// Typed reads of a JSON request body. A field of the wrong type is refused with 422 and a
// sentence naming the field; an absent (or, for optional fields, null) field is "not given".
std::string requiredString(const nlohmann::json& body, std::string_view field);
std::optional<std::string> optionalString(const nlohmann::json& body, std::string_view field);
bool requiredBool(const nlohmann::json& body, std::string_view field);
std::optional<bool> optionalBool(const nlohmann::json& body, std::string_view field);
bool hasField(const nlohmann::json& body, std::string_view field);

// Trims ASCII white space at both ends.
std::string trimmed(std::string_view text);

}  // namespace norva
