#include "assistant/language.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "assistant/text_tools.h"

namespace norva::assistant {
namespace {

// Short, frequent words that the other language does not share ("i", "at", "for", "under" and
// "hej"/"hi" stay out: they occur in both or are too short to trust).
constexpr std::array<std::string_view, 52> kDanishWords{
    "og", "jeg", "det", "er", "ikke", "til", "på", "med", "har", "vi", "du", "kan", "som", "af",
    "den", "de", "om", "tak", "venlig", "hilsen", "mvh", "skal", "vil", "os", "jer", "hvis", "bare",
    "også", "lige", "når", "så", "fra", "eller", "hvad", "hvor", "hvornår", "vores", "jeres", "dig",
    "din", "dit", "dine", "mig", "min", "mit", "godt", "gerne", "kunne", "være", "blive", "mange",
    "nu"};
constexpr std::array<std::string_view, 50> kEnglishWords{
    "the", "and", "you", "to", "of", "is", "are", "we", "with", "your", "this", "that", "have",
    "will", "please", "thanks", "thank", "can", "would", "our", "be", "it", "on", "in", "not",
    "could", "what", "when", "where", "there", "they", "us", "my", "me", "just", "also", "if",
    "regards", "best", "should", "been", "was", "from", "about", "which", "let", "know", "any",
    "all", "an"};

struct Evidence {
  int danish = 0;
  int english = 0;
};

Evidence weigh(std::string_view text) {
  const auto lower = toLower(text);
  int danish = 0;
  int english = 0;
  std::size_t start = 0;
  while (start < lower.size()) {
    // Words are runs of ASCII letters and multi-byte letters.
    while (start < lower.size() && !(std::isalpha(static_cast<unsigned char>(lower[start])) ||
                                     static_cast<unsigned char>(lower[start]) >= 0x80)) {
      ++start;
    }
    auto end = start;
    while (end < lower.size() && (std::isalpha(static_cast<unsigned char>(lower[end])) ||
                                  static_cast<unsigned char>(lower[end]) >= 0x80)) {
      ++end;
    }
    const std::string_view word(lower.data() + start, end - start);
    if (!word.empty()) {
      if (std::find(kDanishWords.begin(), kDanishWords.end(), word) != kDanishWords.end()) {
        danish += 2;
      } else if (std::find(kEnglishWords.begin(), kEnglishWords.end(), word) !=
                 kEnglishWords.end()) {
        english += 2;
      } else if (word.find("æ") != std::string_view::npos ||
                 word.find("ø") != std::string_view::npos ||
                 word.find("å") != std::string_view::npos) {
        danish += 1;
      }
    }
    start = end;
  }
  return {danish, english};
}

}  // namespace

std::string detectLanguage(std::string_view text) {
  const auto evidence = weigh(text);
  return evidence.english > evidence.danish ? "en" : "da";
}

bool hasLanguageEvidence(std::string_view text) {
  const auto evidence = weigh(text);
  return evidence.danish + evidence.english > 0;
}

}  // namespace norva::assistant
