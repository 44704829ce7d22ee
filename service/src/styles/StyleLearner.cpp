#include "styles/StyleLearner.h"

#include <algorithm>
#include <array>
#include <map>
#include <regex>

#include "assistant/language.h"
#include "assistant/reply_parts.h"
#include "assistant/text_tools.h"

namespace norva::styles {

namespace {

using assistant::containsTerm;
using assistant::toLower;
using assistant::trim;

std::vector<std::string> nonEmptyLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = std::min(text.find('\n', start), text.size());
    if (auto line = trim(text.substr(start, end - start)); !line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string firstWord(const std::string& name) {
  const auto trimmedName = trim(name);
  return trimmedName.substr(0, trimmedName.find(' '));
}

bool mentionsAny(std::string_view lower, std::initializer_list<std::string_view> terms) {
  return std::any_of(terms.begin(), terms.end(), [&](std::string_view term) { return containsTerm(lower, term); });
}

bool isClosingLine(const std::string& line) {
  const auto lower = toLower(line);
  const auto words = std::count(line.begin(), line.end(), ' ') + 1;
  // A sign-off is a short formula, not a sentence ("Tak for i dag." is a sentence).
  if (line.back() == '?' || line.back() == '.' || line.find(". ") != std::string::npos) return false;
  return words <= 5 && mentionsAny(lower, {"hilsen", "hilsner", "regards", "best", "cheers", "hälsningar", "hälsning",
                                           "grüße", "grüßen", "gruß", "mvh", "vh", "venlig", "thanks", "tak", "kh",
                                           "sincerely", "yours", "mfg", "lg"});
}

// The greeting line with the recipient's name replaced by "{name}"; empty when the first line
// is no greeting.
std::string openingOf(const std::string& firstLine, const std::string& recipient) {
  const auto name = firstWord(recipient);
  if (!name.empty()) {
    if (const auto at = firstLine.find(name); at != std::string::npos && firstLine.size() <= 60) {
      return firstLine.substr(0, at) + "{name}" + firstLine.substr(at + name.size());
    }
  }
  static const std::regex greeting(R"(^(\S+(?: \S+)?) ([A-ZÆØÅÄÖÜ][^\s,!]*)([,!]?)$)");
  std::smatch match;
  if (std::regex_match(firstLine, match, greeting)) return match[1].str() + " {name}" + match[3].str();
  const auto lower = toLower(firstLine);
  if (firstLine.size() <= 30 && mentionsAny(lower, {"hej", "hi", "hello", "dear", "kære", "hei", "hallo", "goddag"})) {
    return firstLine;
  }
  return "";
}

bool hasEmoji(std::string_view text) {
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const auto next = static_cast<unsigned char>(text[at + 1]);
    if (byte == 0xF0 && next == 0x9F) return true;
    if (byte == 0xE2 && (next == 0x98 || next == 0x9C || next == 0x9D)) return true;
  }
  return text.find(":)") != std::string_view::npos || text.find(":-)") != std::string_view::npos ||
         text.find(";)") != std::string_view::npos;
}

template <typename Key>
std::pair<Key, int> mostCommon(const std::map<Key, int>& counts) {
  std::pair<Key, int> best{Key(), 0};
  for (const auto& [key, count] : counts) {
    if (count > best.second) best = {key, count};
  }
  return best;
}

std::string join(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
  std::string text;
  for (auto index = from; index < to; ++index) text += (text.empty() ? "" : "\n") + lines[index];
  return text;
}

struct Words {
  std::array<std::string_view, 8> da, no, sv, de, en;
};

// Adjectives of a style in the language it was learned from (the formality score reads the
// Danish ones): formal, polite, relaxed, friendly, personal, direct, concise, detailed.
constexpr Words descriptorWords{
    {"professionel", "høflig", "afslappet", "venlig", "personlig", "direkte", "præcis", "grundig"},
    {"profesjonell", "høflig", "avslappet", "vennlig", "personlig", "direkte", "presis", "grundig"},
    {"professionell", "artig", "avslappnad", "vänlig", "personlig", "direkt", "koncis", "utförlig"},
    {"professionell", "höflich", "locker", "freundlich", "persönlich", "direkt", "knapp", "ausführlich"},
    {"professional", "polite", "casual", "friendly", "personal", "direct", "concise", "detailed"}};

const std::array<std::string_view, 8>& wordsFor(const std::string& language) {
  if (language == "da") return descriptorWords.da;
  if (language == "no") return descriptorWords.no;
  if (language == "sv") return descriptorWords.sv;
  if (language == "de") return descriptorWords.de;
  return descriptorWords.en;
}

}  // namespace

LearnedStyle learnStyle(const std::vector<SentSample>& samples) {
  LearnedStyle learned;
  struct Mail {
    const SentSample* sample;
    std::vector<std::string> lines;
    std::string own;
  };
  std::vector<Mail> mails;
  for (const auto& sample : samples) {
    auto own = trim(assistant::stripQuotedText(sample.body));
    auto lines = nonEmptyLines(own);
    if (lines.size() < 2) {
      ++learned.skipped;
      continue;
    }
    mails.push_back({&sample, std::move(lines), std::move(own)});
  }
  learned.analyzed = static_cast<int>(mails.size());
  const auto total = static_cast<int>(mails.size());
  const auto enough = [&](int count) { return count >= std::max(1, (total * 3 + 9) / 10) && count > 0; };

  std::map<std::string, int> languages, openings, suffixes;
  for (const auto& mail : mails) {
    ++languages[assistant::detectLanguage(mail.own)];
    if (auto opening = openingOf(mail.lines.front(), mail.sample->recipientName); !opening.empty()) ++openings[opening];
    // Every tail of up to six lines is a candidate signature block.
    for (std::size_t length = 1; length <= std::min<std::size_t>(6, mail.lines.size() - 1); ++length) {
      ++suffixes[join(mail.lines, mail.lines.size() - length, mail.lines.size())];
    }
  }
  const auto language = total ? mostCommon(languages).first : std::string("da");
  const auto [opening, openingCount] = mostCommon(openings);

  // The sign-off: the last closing formula near the end and the lines under it (the signature),
  // each the one most mails use.
  std::map<std::string, int> closings, signatures;
  for (const auto& mail : mails) {
    const auto from = mail.lines.size() > 8 ? mail.lines.size() - 8 : 1;
    for (auto index = mail.lines.size(); index-- > from;) {
      if (!isClosingLine(mail.lines[index])) continue;
      ++closings[mail.lines[index]];
      if (mail.lines.size() - index - 1 <= 6) ++signatures[join(mail.lines, index + 1, mail.lines.size())];
      break;
    }
  }
  std::string closing;
  if (const auto [line, count] = mostCommon(closings); enough(count)) closing = line;
  std::string signature;
  if (const auto [block, count] = mostCommon(signatures); enough(count)) signature = block;
  if (closing.empty()) {
    // No formula: the longest short tail most mails end with is the signature.
    for (const auto& [tail, count] : suffixes) {
      const auto lines = nonEmptyLines(tail);
      const bool shortLines = std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return line.size() <= 60; });
      if (count * 2 >= total && count >= std::min(2, total) && lines.size() <= 4 && shortLines &&
          tail.size() > signature.size()) {
        signature = tail;
      }
    }
  }

  int sentences = 0, words = 0, paragraphs = 0, exclamations = 0, emoji = 0, warm = 0, hedges = 0;
  int contracted = 0, expanded = 0;
  static const std::regex contraction(R"(\b\w+'(t|m|ll|re|ve|d)\b)", std::regex::icase);
  static const std::regex expansion(R"(\b(do not|does not|did not|i am|we will|i will|cannot|we are|it is|i have)\b)",
                                    std::regex::icase);
  nlohmann::json examples = nlohmann::json::array();
  for (const auto& mail : mails) {
    const auto lower = toLower(mail.own);
    for (const auto& sentence : assistant::splitSentences(mail.own)) {
      ++sentences;
      words += static_cast<int>(std::count(sentence.begin(), sentence.end(), ' ') + 1);
      if (sentence.find('!') != std::string::npos) ++exclamations;
    }
    for (std::size_t at = 0; (at = mail.own.find("\n\n", at)) != std::string::npos; at += 2) ++paragraphs;
    ++paragraphs;
    if (hasEmoji(mail.own)) ++emoji;
    if (mentionsAny(lower, {"glæder", "dejlig", "super", "fantastisk", "great", "wonderful", "lovely", "happy",
                            "glad", "gleder", "härligt", "schön", "freue"})) {
      ++warm;
    }
    if (mentionsAny(lower, {"måske", "maybe", "perhaps", "i think", "jeg tror", "kanskje", "kanske", "vielleicht"})) {
      ++hedges;
    }
    contracted += static_cast<int>(std::distance(std::sregex_iterator(lower.begin(), lower.end(), contraction),
                                                 std::sregex_iterator()));
    expanded += static_cast<int>(std::distance(std::sregex_iterator(lower.begin(), lower.end(), expansion),
                                               std::sregex_iterator()));
    if (examples.size() < 3) {
      examples.push_back({{"situation", assistant::hasReplyPrefix(mail.sample->subject) ? "reply" : "new"},
                          {"subject", mail.sample->subject},
                          {"body", assistant::shorten(mail.own, 1500)}});
    }
  }
  const double wordsPerSentence = sentences ? static_cast<double>(words) / sentences : 12;
  const double sentencesPerParagraph = paragraphs ? static_cast<double>(sentences) / paragraphs : 2;
  const double exclamationShare = sentences ? static_cast<double>(exclamations) / sentences : 0;
  const double emojiShare = total ? static_cast<double>(emoji) / total : 0;
  const bool usesContractions = language == "en" && contracted > expanded;

  const auto lowerOpening = toLower(opening);
  const auto lowerClosing = toLower(closing);
  int formality = 5, warmth = 5, directness = 5;
  if (mentionsAny(lowerOpening, {"kære", "dear", "kjære", "bästa", "sehr", "guten", "goddag"})) formality += 2;
  if (mentionsAny(lowerOpening, {"hej", "hi", "hey", "hei", "hallo", "hejsa"})) formality -= 1;
  if (mentionsAny(lowerClosing, {"venlig hilsen", "vennlig hilsen", "regards", "sincerely", "vänliga", "freundlichen"})) {
    formality += 1;
  }
  if (mentionsAny(lowerClosing, {"mvh", "vh", "cheers", "best", "kh", "lg", "viele"})) formality -= 1;
  if (usesContractions) formality -= 1;
  if (emojiShare > 0) formality -= 2;
  if (exclamationShare > 0.15) {
    formality -= 1;
    warmth += 2;
  }
  if (emojiShare > 0.2) warmth += 2;
  if (total && warm * 3 >= total) warmth += 1;
  if (wordsPerSentence < 10) directness += 2;
  if (wordsPerSentence > 18) directness -= 2;
  if (total && hedges * 2 > total) directness -= 2;
  formality = std::clamp(formality, 1, 10);
  warmth = std::clamp(warmth, 1, 10);
  directness = std::clamp(directness, 1, 10);

  const auto& vocabulary = wordsFor(language);
  std::vector<std::string> descriptors;
  if (formality >= 7) descriptors.emplace_back(vocabulary[0]);
  if (formality >= 5) descriptors.emplace_back(vocabulary[1]);
  if (formality <= 4) descriptors.emplace_back(vocabulary[2]);
  if (warmth >= 6) descriptors.emplace_back(vocabulary[3]);
  if (warmth >= 8) descriptors.emplace_back(vocabulary[4]);
  if (directness >= 7) descriptors.emplace_back(vocabulary[5]);
  descriptors.emplace_back(wordsPerSentence < 14 ? vocabulary[6] : vocabulary[7]);

  const auto lengthWord = [](double value, double shortBelow, double longAbove) {
    return value < shortBelow ? "short" : value > longAbove ? "long" : "medium";
  };
  const auto optionalText = [](const std::string& text) { return text.empty() ? nlohmann::json() : nlohmann::json(text); };
  learned.profile = {
      {"language", language},
      {"style_descriptors", descriptors},
      {"banned_phrases", nlohmann::json::array()},
      {"preferred_opening", enough(openingCount) ? optionalText(opening) : nlohmann::json()},
      {"preferred_closing", optionalText(closing)},
      {"email_signature", optionalText(signature)},
      {"examples", nullptr},
      {"example_emails", examples},
      {"context_variations", nullptr},
      {"personality_markers",
       {{"formality_level", formality},
        {"warmth_level", warmth},
        {"directness_level", directness},
        {"emoji_usage", emojiShare == 0      ? "never"
                        : emojiShare < 0.2   ? "rarely"
                        : emojiShare < 0.5   ? "sometimes"
                                             : "often"}}},
      {"language_preferences",
       {{"voice_person", "first"},
        {"jargon_level", "minimal"},
        {"active_vs_passive", "prefer_active"},
        {"use_contractions", usesContractions}}},
      {"structural_preferences",
       {{"sentence_length_preference", lengthWord(wordsPerSentence, 10, 18)},
        {"paragraph_length_preference", lengthWord(sentencesPerParagraph, 1.6, 3.5)},
        {"use_bullet_points", false},
        {"use_numbered_lists", false}}}};
  return learned;
}

}  // namespace norva::styles
