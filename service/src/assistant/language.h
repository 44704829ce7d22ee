#pragma once

#include <string>
#include <string_view>

namespace norva::assistant {

// "da" or "en" for a mail text, from common function words of each language and the Danish
// letters æ, ø, å. A text with no evidence either way counts as Danish, the product's first
// language.
std::string detectLanguage(std::string_view text);
// False when the text holds no word that tells the languages apart ("Ok!", "Approved – Anna").
bool hasLanguageEvidence(std::string_view text);

}  // namespace norva::assistant
