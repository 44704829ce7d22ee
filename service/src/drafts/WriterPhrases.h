#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The sentences the built-in writer composes replies from, in each reply language, each with
// alternative wordings of the same meaning. "{name}"-style slots take facts of the message.
namespace norva::drafts {

inline constexpr std::array<std::string_view, 5> replyLanguages{"da", "en", "no", "sv", "de"};
std::size_t languageIndex(std::string_view language);  // 0 (Danish) for an unknown one

inline constexpr std::size_t phraseVariants = 3;

struct Phrase {
  std::string_view key;
  // Left out when a reply must be shorter or more direct.
  bool optional;
  std::array<std::array<std::string_view, phraseVariants>, 5> text;  // [language][variant]; empty variants unused
};

const std::vector<Phrase>& phrases();
const Phrase& phrase(std::string_view key);
std::size_t variantCount(const Phrase& phrase, std::size_t language);

// A phrase with its slots filled in.
std::string render(const Phrase& phrase, std::size_t language, std::size_t variant,
                   const std::vector<std::pair<std::string, std::string>>& slots);

// A sentence recognised as one of the phrases, with the slot values it carried.
struct PhraseMatch {
  const Phrase* phrase = nullptr;
  std::size_t language = 0;
  std::size_t variant = 0;
  std::vector<std::pair<std::string, std::string>> slots;
};
PhraseMatch recognise(std::string_view sentence);

// Weekday names, Monday first.
std::string_view weekdayName(std::size_t language, int weekdayFromMonday);

}  // namespace norva::drafts
