/*
 * Folds UTF-8 text byte by byte, taking a 0xC3 lead byte together with the byte after it, so the
 * result has the length of the input.
 */
#include "customers/TextFold.h"

#include <cctype>

namespace norva::customers {

std::string foldCase(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // U+00C0–U+00DE (but not × at U+00D7) lie 0x20 below their small letters.
    if (c == 0xC3 && i + 1 < text.size()) {
      auto next = static_cast<unsigned char>(text[i + 1]);
      // É is C3 89 and becomes C3 A9; ß (C3 9F) lies past the range and stays.
      if (next >= 0x80 && next <= 0x9E && next != 0x97) next = static_cast<unsigned char>(next + 0x20);
      folded.push_back(static_cast<char>(c));
      folded.push_back(static_cast<char>(next));
      ++i;
      continue;
    }
    folded.push_back(static_cast<char>(std::tolower(c)));
  }
  return folded;
}

}  // namespace norva::customers
