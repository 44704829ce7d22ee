#include "http/JsonFields.h"

#include "http/HttpError.h"

namespace norva {

namespace {

const nlohmann::json* find(const nlohmann::json& body, std::string_view field) {
  const auto found = body.find(field);
  if (found == body.end() || found->is_null()) return nullptr;
  return &*found;
}

HttpError wrongType(std::string_view field, std::string_view expected) {
  return invalidField("Field '" + std::string(field) + "' must be " + std::string(expected));
}

}  // namespace

std::string requiredString(const nlohmann::json& body, std::string_view field) {
  const auto* value = find(body, field);
  if (value == nullptr) throw invalidField("Field '" + std::string(field) + "' is required");
  if (!value->is_string()) throw wrongType(field, "text");
  return value->get<std::string>();
}

std::optional<std::string> optionalString(const nlohmann::json& body, std::string_view field) {
  const auto* value = find(body, field);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) throw wrongType(field, "text");
  return value->get<std::string>();
}

bool requiredBool(const nlohmann::json& body, std::string_view field) {
  const auto* value = find(body, field);
  if (value == nullptr) throw invalidField("Field '" + std::string(field) + "' is required");
  if (!value->is_boolean()) throw wrongType(field, "true or false");
  return value->get<bool>();
}

std::optional<bool> optionalBool(const nlohmann::json& body, std::string_view field) {
  const auto* value = find(body, field);
  if (value == nullptr) return std::nullopt;
  if (!value->is_boolean()) throw wrongType(field, "true or false");
  return value->get<bool>();
}

bool hasField(const nlohmann::json& body, std::string_view field) {
  return body.contains(field);
}

std::string trimmed(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace norva
