#include "mail/SearchTerms.h"

#include <algorithm>
#include <cctype>

#include "assistant/text_tools.h"

namespace norva::mail {

namespace {

constexpr std::size_t maxWords = 16;

// Length of the separator starting at `index`, 0 when a word letter starts there. ASCII letters
// and digits, and UTF-8 letters, belong to words; the Latin-1 signs (no-break space, «, », §)
// and the general punctuation block (dashes, quotes, …) separate them.
std::size_t separatorLength(std::string_view text, std::size_t index) {
  const auto byte = static_cast<unsigned char>(text[index]);
  if (byte < 0x80) return std::isalnum(byte) != 0 ? 0 : 1;
  const auto next = index + 1 < text.size() ? static_cast<unsigned char>(text[index + 1]) : 0;
  if (byte == 0xC2 && next >= 0xA0 && next <= 0xBF) return 2;
  if (byte == 0xC3 && (next == 0x97 || next == 0xB7)) return 2;  // × and ÷
  if (byte == 0xE2 && (next == 0x80 || next == 0x81) && index + 2 < text.size()) return 3;
  return 0;
}

std::string joined(const std::vector<std::string>& words, std::string_view separator) {
  std::string expression;
  for (const auto& word : words) {
    if (!expression.empty()) expression += separator;
    expression += '"' + word + "\"*";
  }
  return expression;
}

}  // namespace

std::vector<std::string> searchWords(std::string_view text) {
  std::vector<std::string> words;
  std::string current;
  const auto finish = [&] {
    if (!current.empty() && words.size() < maxWords &&
        std::find(words.begin(), words.end(), current) == words.end()) {
      words.push_back(current);
    }
    current.clear();
  };
  for (std::size_t index = 0; index < text.size();) {
    if (const auto length = separatorLength(text, index); length > 0) {
      finish();
      index += length;
    } else {
      current += text[index++];
    }
  }
  finish();
  for (auto& word : words) word = assistant::toLower(word);
  // Lower-casing can make two words equal ("Tilbud tilbud").
  std::vector<std::string> distinct;
  for (auto& word : words) {
    if (std::find(distinct.begin(), distinct.end(), word) == distinct.end()) distinct.push_back(word);
  }
  return distinct;
}

std::string allWordsExpression(std::string_view text) { return joined(searchWords(text), " "); }

std::string anyWordExpression(std::string_view text) { return joined(searchWords(text), " OR "); }

}  // namespace norva::mail
