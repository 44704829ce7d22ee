#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Small text helpers shared by the classifier, the summariser and the thread grouping. Mail is
// UTF-8; lower-casing covers ASCII and the Latin-1 letters (Æ, Ø, Å, É, Ü ...) and keeps every
// byte offset, so a match found in the lower-cased text can be cut from the original.
namespace norva::assistant {

std::string toLower(std::string_view text);
std::string trim(std::string_view text);
// Runs of spaces and tabs become one space; with keepNewlines false newlines count as spaces too.
std::string collapseWhitespace(std::string_view text, bool keepNewlines = false);

// Sentences of a text, trimmed. Splits after "?", "!" and after "." when a capital letter follows,
// and at blank lines; "kl. 10" and "12. marts" stay whole.
std::vector<std::string> splitSentences(std::string_view text);

// True when `term` occurs in `lowerText` starting at a word boundary (so "faktura" finds
// "fakturanummer" but "rate" does not find "pirate").
bool containsTerm(std::string_view lowerText, std::string_view term);
int countTerms(std::string_view lowerText, const std::vector<std::string_view>& terms);
// The first of `terms` found, or empty.
std::string_view firstTerm(std::string_view lowerText, const std::vector<std::string_view>& terms);

// Shortens to at most maxBytes at a word boundary (never inside a UTF-8 letter), adding "…".
std::string shorten(std::string_view text, std::size_t maxBytes);

std::uint64_t fnv1a(std::string_view text);
std::string hex64(std::uint64_t value);

}  // namespace norva::assistant
