#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "demo/mailbox_random.h"

// Building blocks for the letters of the demo story: openings and closings in the writer's own
// habits, placeholders, and the HTML part of a plain-text mail.
namespace norva::demo::mailbox {

// "Hej Anna," / "Hi Anna," ... (one of several).
std::string greeting(DemoRandom& random, const std::string& language, const std::string& firstName);
// "Mvh\nLene" / "Best,\nJames" ... (one of several).
std::string closing(DemoRandom& random, const std::string& language, const std::string& signature);
// Greeting, body, closing with blank lines between.
std::string letter(DemoRandom& random, const std::string& language, const std::string& toFirstName,
                   const std::string& body, const std::string& signature);

// Replaces each "{name}" in the pattern.
std::string fill(std::string pattern,
                 std::initializer_list<std::pair<std::string_view, std::string>> values);

// "mandag d. 3. marts passer fint" must start a sentence with a capital.
std::string capitalised(std::string text);

std::string escapeHtml(std::string_view text);
// Paragraphs at blank lines, line breaks kept, addresses linked.
std::string htmlFromText(std::string_view text);
// The first words of the text as one line, at most about 140 characters.
std::string snippetOf(std::string_view text);

// "10.162" / "10,162"
std::string groupedNumber(long long value, const std::string& language);
// Amounts the Danish way ("4.375,00 kr.") or the English way ("4,375.00").
std::string danishAmount(long long oere);
std::string englishAmount(long long cents);

}  // namespace norva::demo::mailbox
