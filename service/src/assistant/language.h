#pragma once

#include <string>
#include <string_view>

namespace norva::assistant {

// "da", "en", "no", "sv" or "de" for a mail text, from frequent short words of each language and
// the letters only some of them use (æ ø å, ä ö, ü ß). Danish and Norwegian share most of their
// small words, so a text is Norwegian only on words Danish does not use. A text with no evidence
// counts as Danish, the product's first language.
std::string detectLanguage(std::string_view text);
// False when the text holds no word that tells the languages apart ("Ok!", "Approved – Anna").
bool hasLanguageEvidence(std::string_view text);

}  // namespace norva::assistant
