#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// How a user writes, as the writer uses it. The stored record (a tone profile, the UI's
// "writing style") is JSON with the fields the UI reads; this is the part that shapes a reply.
namespace norva::styles {

struct WritingStyle {
  std::string id;
  std::string name;
  std::string language;   // the mail it was learned from: "da", "en", "no", "sv", "de" or empty
  std::string opening;    // "Hej {name}," — "{name}" is the recipient's first name
  std::string closing;    // "Med venlig hilsen"
  std::string signature;  // the lines under the closing; empty: the user's name
  int formality = 5;      // 1..10
  int warmth = 5;
  int directness = 5;
  std::string emojiUsage = "never";  // "never", "rarely", "sometimes", "often"
  bool contractions = false;
  std::string sentenceLength = "medium";  // "short", "medium", "long"
  std::vector<std::string> descriptors;
  std::vector<std::string> bannedPhrases;
};

WritingStyle styleFromProfile(const nlohmann::json& profile);

// The style as instructions for a language model (the optional chat backend).
std::string styleInstructions(const WritingStyle& style);

// The standard styles every account has, one per UI language; ids "standard-<language>".
const std::vector<nlohmann::json>& standardProfiles();
bool isStandardId(std::string_view id);
// The standard profile of a language ("da" for an unknown one).
const nlohmann::json& standardProfile(std::string_view language);

}  // namespace norva::styles
