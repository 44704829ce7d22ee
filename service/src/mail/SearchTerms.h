#pragma once

#include <string>
#include <string_view>
#include <vector>

// Turns what a user typed into full-text expressions. Only words get through, each quoted as a
// prefix term, so no typed character can change the meaning of the expression.
namespace norva::mail {

// The distinct words of a text, lower case, in order (at most 16).
std::vector<std::string> searchWords(std::string_view text);

// "tilbud hus" gives "\"tilbud\"* \"hus\"*": every word, each as a prefix. Empty without words.
std::string allWordsExpression(std::string_view text);
// The same joined by OR: any word may match, the ranking prefers messages with more.
std::string anyWordExpression(std::string_view text);

}  // namespace norva::mail
