#include "styles/WritingStyle.h"

#include <algorithm>

namespace norva::styles {

namespace {

std::string textField(const nlohmann::json& object, const char* name) {
  if (!object.is_object() || !object.contains(name) || !object[name].is_string()) return "";
  return object[name].get<std::string>();
}

int level(const nlohmann::json& markers, const char* name) {
  if (!markers.is_object() || !markers.contains(name) || !markers[name].is_number()) return 5;
  return std::clamp(markers[name].get<int>(), 1, 10);
}

std::vector<std::string> textList(const nlohmann::json& object, const char* name) {
  std::vector<std::string> values;
  if (!object.is_object() || !object.contains(name) || !object[name].is_array()) return values;
  for (const auto& value : object[name]) {
    if (value.is_string() && !value.get<std::string>().empty()) values.push_back(value.get<std::string>());
  }
  return values;
}

nlohmann::json standard(const char* language, const char* name, const char* opening, const char* closing,
                        std::vector<std::string> descriptors) {
  return {{"id", std::string("standard-") + language},
          {"name", name},
          {"is_global", true},
          {"language", language},
          {"email_address", nullptr},
          {"created_at", "2026-01-01T00:00:00Z"},
          {"emails_analyzed", 0},
          {"emails_fetched", 0},
          {"emails_skipped", 0},
          {"emails_errors", 0},
          {"shared_with_organization", false},
          {"is_organization_shared", false},
          {"style_descriptors", std::move(descriptors)},
          {"banned_phrases", nlohmann::json::array()},
          {"preferred_opening", opening},
          {"preferred_closing", closing},
          {"email_signature", nullptr},
          {"examples", nullptr},
          {"example_emails", nlohmann::json::array()},
          {"context_variations", nullptr},
          {"personality_markers",
           {{"formality_level", 6}, {"warmth_level", 6}, {"directness_level", 6}, {"emoji_usage", "never"}}},
          {"language_preferences",
           {{"voice_person", "first"},
            {"jargon_level", "minimal"},
            {"active_vs_passive", "prefer_active"},
            {"use_contractions", std::string(language) == "en"}}},
          {"structural_preferences",
           {{"sentence_length_preference", "medium"},
            {"paragraph_length_preference", "short"},
            {"use_bullet_points", false},
            {"use_numbered_lists", false}}}};
}

}  // namespace

WritingStyle styleFromProfile(const nlohmann::json& profile) {
  WritingStyle style;
  style.id = textField(profile, "id");
  style.name = textField(profile, "name");
  style.language = textField(profile, "language");
  style.opening = textField(profile, "preferred_opening");
  style.closing = textField(profile, "preferred_closing");
  style.signature = textField(profile, "email_signature");
  style.descriptors = textList(profile, "style_descriptors");
  style.bannedPhrases = textList(profile, "banned_phrases");
  const auto markers = profile.is_object() ? profile.value("personality_markers", nlohmann::json()) : nlohmann::json();
  style.formality = level(markers, "formality_level");
  style.warmth = level(markers, "warmth_level");
  style.directness = level(markers, "directness_level");
  if (const auto emoji = textField(markers, "emoji_usage"); !emoji.empty()) style.emojiUsage = emoji;
  const auto preferences = profile.is_object() ? profile.value("language_preferences", nlohmann::json()) : nlohmann::json();
  if (preferences.is_object() && preferences.contains("use_contractions") && preferences["use_contractions"].is_boolean()) {
    style.contractions = preferences["use_contractions"].get<bool>();
  }
  const auto structure =
      profile.is_object() ? profile.value("structural_preferences", nlohmann::json()) : nlohmann::json();
  if (const auto length = textField(structure, "sentence_length_preference"); !length.empty()) {
    style.sentenceLength = length;
  }
  return style;
}

std::string styleInstructions(const WritingStyle& style) {
  std::string text = "Write the reply in the user's own writing style.";
  if (!style.descriptors.empty()) {
    text += "\nStyle: ";
    for (std::size_t index = 0; index < style.descriptors.size(); ++index) {
      text += (index ? ", " : "") + style.descriptors[index];
    }
    text += ".";
  }
  if (!style.opening.empty()) text += "\nOpening formula: " + style.opening + " ({name} is the recipient's first name)";
  if (!style.closing.empty()) text += "\nClosing formula: " + style.closing;
  if (!style.signature.empty()) text += "\nSignature (add it unchanged under the closing):\n" + style.signature;
  text += "\nFormality " + std::to_string(style.formality) + "/10, warmth " + std::to_string(style.warmth) +
          "/10, directness " + std::to_string(style.directness) + "/10.";
  text += "\nEmoji: " + style.emojiUsage + ". Sentences: " + style.sentenceLength + ". Contractions: " +
          (style.contractions ? "yes" : "no") + ".";
  if (!style.bannedPhrases.empty()) {
    text += "\nNever use these phrases:";
    for (const auto& phrase : style.bannedPhrases) text += "\n- " + phrase;
  }
  return text;
}

const std::vector<nlohmann::json>& standardProfiles() {
  static const std::vector<nlohmann::json> profiles{
      standard("da", "Standard (dansk)", "Hej {name},", "Med venlig hilsen", {"professionel", "venlig", "præcis"}),
      standard("en", "Standard (English)", "Hi {name},", "Kind regards", {"professional", "friendly", "concise"}),
      standard("no", "Standard (norsk)", "Hei {name},", "Med vennlig hilsen", {"profesjonell", "vennlig", "presis"}),
      standard("sv", "Standard (svenska)", "Hej {name},", "Vänliga hälsningar", {"professionell", "vänlig", "koncis"}),
      standard("de", "Standard (Deutsch)", "Hallo {name},", "Viele Grüße", {"professionell", "freundlich", "präzise"}),
  };
  return profiles;
}

bool isStandardId(std::string_view id) {
  const auto& all = standardProfiles();
  return std::any_of(all.begin(), all.end(), [&](const nlohmann::json& profile) { return profile["id"] == id; });
}

const nlohmann::json& standardProfile(std::string_view language) {
  for (const auto& profile : standardProfiles()) {
    if (profile["language"] == language) return profile;
  }
  return standardProfiles().front();
}

}  // namespace norva::styles
