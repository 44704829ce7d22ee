#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// Texts the service writes for the UI, one per UI language. The language comes from the
// request (`Request::language()`), so an unknown code has already become "da"; anything else
// that reaches here still falls back to Danish, the product's first language.
namespace norva {

struct UiText {
  std::string_view da;
  std::string_view en;
  std::string_view no;
  std::string_view sv;
  std::string_view de;
};

inline constexpr std::string_view uiLanguages[] = {"da", "en", "no", "sv", "de"};

constexpr std::string_view inLanguage(const UiText& text, std::string_view language) {
  if (language == "en") return text.en;
  if (language == "no") return text.no;
  if (language == "sv") return text.sv;
  if (language == "de") return text.de;
  return text.da;
}

// Replaces each "{name}" in the text with its value ("{count} emails fetched").
inline std::string fillIn(std::string_view text,
                          std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string out(text);
  for (const auto& [name, value] : values) {
    const std::string placeholder = "{" + std::string(name) + "}";
    for (auto at = out.find(placeholder); at != std::string::npos;
         at = out.find(placeholder, at + value.size())) {
      out.replace(at, placeholder.size(), value);
    }
  }
  return out;
}

inline std::string textIn(const UiText& text, std::string_view language,
                          std::initializer_list<std::pair<std::string_view, std::string>> values = {}) {
  return fillIn(inLanguage(text, language), values);
}

}  // namespace norva
