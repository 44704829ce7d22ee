/*
 * Rewrites one section of a draft reply by fixed rules, either as a fresh wording or as the user's
 * instruction asks. The text is parsed into lines of sentences, and each sentence is matched
 * against the known phrases. A recognised sentence is rendered anew from its phrase with the same
 * slots, while a user's own sentence changes only by word swaps, cuts or removal. The lines are
 * then joined back into text. An instruction that matches no rule, or one whose rule finds nothing
 * to change, generally gives a notice above the old section instead of a silent no-op.
 */
#include "drafts/SectionEditor.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "assistant/language.h"
#include "assistant/text_tools.h"
#include "drafts/ReplyWriter.h"
#include "drafts/WriterPhrases.h"

namespace norva::drafts {

namespace {

using assistant::toLower;
using assistant::trim;

// The text is what join writes out; the match says which phrase, language, variant and slots it
// came from, and its phrase is null for words the phrases don't know. set renders over the text,
// so direct edits to the text must come after it.
struct Sentence {
  std::string text;
  PhraseMatch match;
};
using Line = std::vector<Sentence>;

// The bytes are UTF-8, so 0xC3 and above are lead bytes of non-ASCII characters. An emoji passes
// too: "Thanks! 🙂" becomes the two sentences "Thanks!" and "🙂". A digit or a small ASCII letter
// does not, which keeps "kl. 14" whole.
bool startsSentence(std::string_view text, std::size_t at) {
  if (at >= text.size()) return false;
  const auto c = static_cast<unsigned char>(text[at]);
  // Capitals, and any non-ASCII letter or quote (Æ, Ø, „) since their case is not known here.
  return (c >= 'A' && c <= 'Z') || c >= 0xC3 || c == '[';
}

// Sentences of one line: split after ".", "!" or "?" (and any closing quote) before a capital.
std::vector<std::string> sentencesOf(std::string_view line) {
  std::vector<std::string> sentences;
  std::size_t start = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    if (c != '.' && c != '!' && c != '?' && c != ':') continue;
    auto end = at + 1;
    // Closing quotes: ” “ » and the ASCII ones.
    while (end < line.size()) {
      // The curly quotes take three bytes in UTF-8 and » takes two, hence the different steps.
      // compare clamps at the end of the line, so a short remainder is merely unequal.
      if (line.compare(end, 3, "”") == 0 || line.compare(end, 3, "“") == 0) {
        end += 3;
      } else if (line.compare(end, 2, "»") == 0) {
        end += 2;
      } else if (line[end] == '"' || line[end] == ')') {
        ++end;
      } else {
        break;
      }
    }
    // A colon only ends a passage's introduction ("… siger: Text"), which the phrases know.
    if (end < line.size() && line[end] == ' ' && startsSentence(line, end + 1)) {
      const auto piece = trim(line.substr(start, end - start));
      // The piece includes the colon when it is looked up. If no phrase matches, start stays where
      // it was and the sentence runs on past the colon.
      if (c != ':' || recognise(piece).phrase) {
        sentences.push_back(piece);
        start = end + 1;
      }
    }
    // The loop's own increment then lands on the first byte after the mark and its quotes, so
    // those quotes are not scanned twice.
    at = end - 1;
  }
  // Text after the last split is kept even without a closing mark, as in a greeting that ends in a
  // comma.
  if (auto rest = trim(line.substr(start)); !rest.empty()) sentences.push_back(std::move(rest));
  return sentences;
}

// Every sentence is recognised here, once, and later steps rely on that match. Blank lines give no
// entry, so the lines in the result hold at least one sentence each, and empty input gives an
// empty list.
std::vector<Line> parse(const std::string& section) {
  std::vector<Line> lines;
  std::size_t start = 0;
  // The "<=" with end capped at the size handles the last line, which has no newline: start then
  // becomes size + 1 and the loop ends.
  while (start <= section.size()) {
    const auto end = std::min(section.find('\n', start), section.size());
    Line line;
    for (auto& text : sentencesOf(std::string_view(section).substr(start, end - start))) {
      line.push_back({text, recognise(text)});
    }
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Works from the text alone and puts one space between sentences and one newline between lines.
// Original spacing is not restored, so callers compare against an earlier join, not against the
// raw section.
std::string join(const std::vector<Line>& lines) {
  std::string text;
  for (const auto& line : lines) {
    std::string joined;
    for (const auto& sentence : line) {
      // A sentence can be emptied by an edit, such as one that was only an emoji; skipping it
      // avoids a stray space.
      if (!sentence.text.empty()) joined += (joined.empty() ? "" : " ") + sentence.text;
    }
    if (!joined.empty()) text += (text.empty() ? "" : "\n") + joined;
  }
  return text;
}

// The language used for added sentences, word swaps and notices. An explicit reply language wins,
// then the language of most recognised phrases, and only then detection over the section with the
// text around it, since a short section alone may say too little.
std::size_t sectionLanguage(const std::vector<Line>& lines, const SectionRequest& request) {
  if (std::find(replyLanguages.begin(), replyLanguages.end(), request.replyLanguage) != replyLanguages.end()) {
    return languageIndex(request.replyLanguage);
  }
  std::map<std::size_t, int> votes;
  for (const auto& line : lines) {
    for (const auto& sentence : line) {
      if (sentence.match.phrase) ++votes[sentence.match.language];
    }
  }
  if (!votes.empty()) {
    // The map is ordered and max_element returns the first maximum, so a tie goes to the lower
    // language index. Two Danish phrases and one English give Danish.
    return std::max_element(votes.begin(), votes.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  }
  return languageIndex(assistant::detectLanguage(request.oldSection + "\n" + request.before + "\n" + request.after));
}

// Turns the sentence into another phrase, language or variant. The slots stay as they were, so the
// facts carry over, and a caller that wants them changed must do so first. The phrase's address is
// stored, so phrase() has to return a reference to an entry that outlives the sentence.
void set(Sentence& sentence, std::string_view key, std::size_t language, std::size_t variant) {
  const auto& target = phrase(key);
  sentence.text = render(target, language, variant, sentence.match.slots);
  sentence.match.phrase = &target;
  sentence.match.language = language;
  sentence.match.variant = variant;
}

// Finds recognised phrases by key, so the same thought in the user's own words does not count.
bool has(const std::vector<Line>& lines, std::string_view key) {
  for (const auto& line : lines) {
    for (const auto& sentence : line) {
      if (sentence.match.phrase && sentence.match.phrase->key == key) return true;
    }
  }
  return false;
}

// Removes sentences for which `drop` holds; true when any went.
template <typename Predicate>
bool removeWhere(std::vector<Line>& lines, Predicate drop) {
  bool removed = false;
  for (auto& line : lines) {
    const auto before = line.size();
    line.erase(std::remove_if(line.begin(), line.end(), drop), line.end());
    removed = removed || line.size() != before;
  }
  lines.erase(std::remove_if(lines.begin(), lines.end(), [](const Line& line) { return line.empty(); }), lines.end());
  return removed;
}

// Replaces the first of the words found (in either direction); true when one was.
bool swapWords(std::string& text, const std::vector<std::pair<std::string_view, std::string_view>>& pairs) {
  for (const auto& [a, b] : pairs) {
    // The second wording is looked for first because it often contains the first. With "meget
    // gerne" in the text, searching for "gerne" first would give "meget meget gerne"; this way it
    // turns back into "gerne", and the next call can swap it again.
    for (const auto& [from, to] : {std::pair{b, a}, std::pair{a, b}}) {
      if (const auto at = text.find(from); at != std::string::npos) {
        text.replace(at, from.size(), to);
        return true;
      }
    }
  }
  return false;
}

// Indexed by language in the order Danish, English, Norwegian, Swedish, German, which the other
// tables here share. Within a language the earlier pair wins, and the search is case-sensitive.
const std::array<std::vector<std::pair<std::string_view, std::string_view>>, 5> rewordings{{
    {{"hurtigst muligt", "så hurtigt som muligt"}, {"Tak for", "Mange tak for"}, {"gerne", "meget gerne"},
     {"desværre", "beklageligvis"}, {"også", "ligeledes"}, {"Jeg vender tilbage", "Jeg melder tilbage"}},
    {{"as soon as possible", "at the earliest opportunity"}, {"Thank you", "Many thanks"}, {"happy to", "glad to"},
     {"unfortunately", "regrettably"}, {"get back to you", "come back to you"}, {"Please", "Kindly"}},
    {{"så snart som mulig", "så raskt som mulig"}, {"Takk for", "Tusen takk for"}, {"gjerne", "veldig gjerne"},
     {"dessverre", "beklageligvis"}},
    {{"så snart som möjligt", "så fort som möjligt"}, {"Tack för", "Stort tack för"}, {"gärna", "mycket gärna"},
     {"tyvärr", "beklagligtvis"}},
    {{"so schnell wie möglich", "so bald wie möglich"}, {"Danke", "Vielen Dank"}, {"gerne", "sehr gerne"},
     {"leider", "bedauerlicherweise"}},
}};

// Each entry ends in a space because regenerateSection both prepends it and strips it as a whole.
constexpr std::array<std::string_view, 5> inShort{"Kort sagt: ", "In short: ", "Kort sagt: ", "Kort sagt: ",
                                                  "Kurz gesagt: "};

// The refusal: a line quoting the instruction in the section's language, then the old section
// trimmed but otherwise unedited, so no text of the user's is lost.
std::string cannot(const SectionRequest& request, std::size_t language) {
  return render(phrase("cannot_refine"), language, 0, {{"instruction", trim(request.instruction)}}) + "\n" +
         trim(request.oldSection);
}

// Plain substring search, so the input must already be lower case and a term also matches inside
// longer words. Terms with a trailing space limit that: "add " does not match "address".
bool mentionsAny(std::string_view lower, std::initializer_list<std::string_view> terms) {
  return std::any_of(terms.begin(), terms.end(), [&](std::string_view term) { return lower.find(term) != std::string::npos; });
}

// The words after the first of `verbs`, without a leading "that"/"at"/"om".
std::string pointAfter(const std::string& instruction, std::initializer_list<std::string_view> verbs) {
  const auto lower = toLower(instruction);
  for (auto verb : verbs) {
    const auto at = lower.find(verb);
    if (at == std::string::npos) continue;
    auto point = trim(std::string_view(instruction).substr(at + verb.size()));
    // One pass in list order, so several lead words can go: "that the meeting is online" loses
    // "that " and then "the ", leaving "meeting is online".
    for (std::string_view lead : {"that ", "at ", "att ", "dass ", "om ", "about ", "the ", "a ", "an ", "et ", "en ", ": "}) {
      if (toLower(point).rfind(lead, 0) == 0) point = trim(std::string_view(point).substr(lead.size()));
    }
    return point;
  }
  return "";
}

// Only an ASCII first letter is raised; a letter such as "æ" stays as typed. "meeting is online"
// becomes "Meeting is online.", and empty text stays empty instead of turning into a lone full
// stop.
std::string asSentence(std::string text) {
  text = trim(text);
  if (text.empty()) return text;
  if (text.front() >= 'a' && text.front() <= 'z') text.front() = static_cast<char>(text.front() - 32);
  if (const char last = text.back(); last != '.' && last != '!' && last != '?') text += '.';
  return text;
}

std::string removeEmoji(std::string text) {
  // The forms with a leading space come first, so that space goes along with the emoji.
  for (const std::string_view emoji : {" 🙂", "🙂", " 😊", "😊", " :)", " :-)"}) {
    for (auto at = text.find(emoji); at != std::string::npos; at = text.find(emoji)) text.erase(at, emoji.size());
  }
  return text;
}

// One row per language index, each with that language's name as written in several languages, so
// the instruction need not be in the target language.
constexpr std::array<std::string_view, 5> languageNames[]{
    {"dansk", "danish", "dänisch", "danska", "danois"},
    {"engelsk", "english", "englisch", "engelska", "anglais"},
    {"norsk", "norwegian", "norwegisch", "norska", "norvégien"},
    {"svensk", "swedish", "schwedisch", "svenska", "suédois"},
    {"tysk", "german", "deutsch", "tyska", "allemand"},
};

// nullopt means no language was named, and refineSection then goes on to its other rules.
std::optional<std::size_t> targetLanguage(const std::string& lower) {
  for (std::size_t language = 0; language < 5; ++language) {
    for (auto name : languageNames[language]) {
      if (assistant::containsTerm(lower, name)) return language;
    }
  }
  return std::nullopt;
}

// Replaces the names as listed and then with an ASCII capital, so both "torsdag" and "Torsdag"
// become "Thursday" from Danish to English.
std::string translateWeekdays(std::string text, std::size_t from, std::size_t to) {
  for (int day = 0; day < 7; ++day) {
    auto word = std::string(weekdayName(from, day));
    // English and German write weekdays with a capital; a sentence start is capitalised on render.
    const std::string replacement(weekdayName(to, day));
    for (const bool capital : {false, true}) {
      if (capital && word.front() >= 'a' && word.front() <= 'z') word.front() = static_cast<char>(word.front() - 32);
      // The search resumes after the inserted name. Starting over would never end when both
      // languages share the same word.
      for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + replacement.size())) {
        text.replace(at, word.size(), replacement);
      }
    }
  }
  return text;
}

// Recognised sentences are rendered in the target language with the same variant number. Other
// sentences stay as they are, and if one shows clear signs of another language, a single notice in
// the target language goes on top.
std::string translate(const SectionRequest& request, std::vector<Line> lines, std::size_t target) {
  bool untranslated = false;
  for (auto& line : lines) {
    for (auto& sentence : line) {
      if (sentence.match.phrase) {
        // Weekdays in the facts ("Torsdag") follow the language; the rest stays in the sender's words.
        for (auto& slot : sentence.match.slots) {
          // This must happen before set, which renders the text from the slots.
          if (slot.first == "time" || slot.first == "times") {
            slot.second = translateWeekdays(slot.second, sentence.match.language, target);
          }
        }
        set(sentence, sentence.match.phrase->key, target, sentence.match.variant);
      } else if (assistant::hasLanguageEvidence(sentence.text) &&
                 languageIndex(assistant::detectLanguage(sentence.text)) != target) {
        untranslated = true;
      }
    }
  }
  auto text = join(lines);
  if (untranslated) text = render(phrase("cannot_translate"), target, 0, {}) + "\n" + text;
  static_cast<void>(request);
  return text;
}

}  // namespace

// Made to give a different text on each call: a phrase moves to its next variant and wraps around,
// so with three variants 2 is followed by 0. Sentences outside the phrases get one word swap each.
// A section that is empty after trimming gives an empty string.
std::string regenerateSection(const SectionRequest& request) {
  auto lines = parse(trim(request.oldSection));
  if (lines.empty()) return "";
  const auto language = sectionLanguage(lines, request);
  bool changed = false;
  for (auto& line : lines) {
    for (auto& sentence : line) {
      // The variant count is that of the sentence's own language, which may differ from the
      // section's. A phrase with a single variant is left alone.
      if (sentence.match.phrase && variantCount(*sentence.match.phrase, sentence.match.language) > 1) {
        const auto& match = sentence.match;
        set(sentence, match.phrase->key, match.language, (match.variant + 1) % variantCount(*match.phrase, match.language));
        changed = true;
      } else if (!sentence.match.phrase && swapWords(sentence.text, rewordings[language])) {
        changed = true;
      }
    }
  }
  auto text = join(lines);
  if (!changed) {
    // Nothing to reword: an introductory phrase says the same thing another way.
    const std::string prefix(inShort[language]);
    // The prefix works as a toggle: one call adds it and the next removes it, so it never piles
    // up.
    if (text.rfind(prefix, 0) == 0) {
      text.erase(0, prefix.size());
      if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') text.front() = static_cast<char>(text.front() - 32);
    } else {
      // The first letter is lowered because it now follows a colon: "We can call." becomes "In
      // short: we can call." A text starting with "I " keeps its capital.
      if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z' && text.compare(0, 2, "I ") != 0) {
        text.front() = static_cast<char>(text.front() + 32);
      }
      text = prefix + text;
    }
  }
  return text;
}

// The rules are tried in a fixed order and the first match returns, so one instruction gives one
// kind of edit. Reordering them changes the meaning of instructions that match several.
std::string refineSection(const SectionRequest& request) {
  auto lines = parse(trim(request.oldSection));
  const auto language = sectionLanguage(lines, request);
  const auto lower = toLower(request.instruction);
  // Taken after parsing, so that a later difference from it means a real edit and not just changed
  // spacing.
  const auto before = join(lines);

  if (const auto target = targetLanguage(lower)) return translate(request, lines, *target);

  if (mentionsAny(lower, {"fjern", "remove", "drop", "delete", "slet", "ta bort", "entferne", "streiche", "without",
                          "uden ", "uten ", "utan ", "ohne "})) {
    const auto point = toLower(pointAfter(request.instruction, {"fjern", "remove", "drop", "delete", "slet", "ta bort",
                                                                "entferne", "streiche", "without", "uden", "uten",
                                                                "utan", "ohne"}));
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < point.size()) {
      auto end = point.find_first_of(" ,.;:\"'„“”", start);
      if (end == std::string::npos) end = point.size();
      auto word = point.substr(start, end - start);
      // Short words and words that only point at a part of the text would match too much. "Remove
      // the sentence about parking" leaves just "parking", and each sentence containing it is
      // dropped. The length counts bytes, not letters.
      if (word.size() >= 4 && word != "that" && word != "about" && word != "punkt" && word != "point" &&
          word != "sætningen" && word != "sentence" && word != "delen" && word != "part") {
        words.push_back(word);
      }
      start = end + 1;
    }
    // With no usable words nothing is removed, and the refusal is returned.
    const bool removed = !words.empty() && removeWhere(lines, [&](const Sentence& sentence) {
      const auto text = toLower(sentence.text);
      return std::any_of(words.begin(), words.end(), [&](const std::string& word) { return text.find(word) != std::string::npos; });
    });
    return removed ? join(lines) : cannot(request, language);
  }

  if (mentionsAny(lower, {"tilføj", "add ", "mention", "nævn", "legg til", "lägg till", "nämn", "füge", "hinzu",
                          "erwähne", "include", "inkluder", "skriv at", "write that", "sig at", "say that"})) {
    const auto point = pointAfter(request.instruction, {"tilføj", "add", "mention", "nævn", "legg til", "lägg till",
                                                        "nämn", "füge", "erwähne", "include", "inkluder", "skriv at",
                                                        "write that", "sig at", "say that", "hinzu"});
    // The empty check on the lines is needed because back() on an empty vector is undefined.
    if (point.empty() || lines.empty()) return cannot(request, language);
    // The added point stays in the words of the instruction, without translation, and joins the
    // last line.
    lines.back().push_back({asSentence(point), {}});
    return join(lines);
  }

  // Must be tested before the formal rule, because "uformel" and "informal" contain "formel" and
  // "formal" and would otherwise get the opposite edit.
  const bool friendlier = mentionsAny(lower, {"uformel", "informal", "less formal", "mindre formel", "venligere",
                                              "friendlier", "friendly", "warmer", "varmere", "vennligere", "vänligare",
                                              "freundlicher", "herzlicher", "mere venlig", "personlig", "more personal"});
  if (friendlier) {
    bool greetingOrClosing = false;
    for (auto& line : lines) {
      for (auto& sentence : line) {
        if (!sentence.match.phrase) continue;
        // Read before set replaces the phrase, so the tests below all see the original key. An
        // informal greeting thus still counts as a greeting, and no wish is added beside it.
        const auto key = sentence.match.phrase->key;
        if (key == "greet_formal") set(sentence, "greet_informal", sentence.match.language, sentence.match.variant);
        if (key == "close_formal") set(sentence, "close_informal", sentence.match.language, sentence.match.variant);
        if (key.rfind("greet_", 0) == 0 || key.rfind("close_", 0) == 0) greetingOrClosing = true;
      }
    }
    // Without a greeting or closing to soften, a warm wish goes at the end, or a thank-you at the
    // front if the wish is already there. With both present nothing changes, which leads to the
    // refusal.
    if (!greetingOrClosing && !lines.empty()) {
      if (!has(lines, "warm_wish")) {
        Sentence wish;
        wish.match.slots = {};
        set(wish, "warm_wish", language, 0);
        lines.back().push_back(std::move(wish));
      } else if (!has(lines, "thanks_mail")) {
        Sentence thanks;
        set(thanks, "thanks_mail", language, 0);
        lines.front().insert(lines.front().begin(), std::move(thanks));
      }
    }
    const auto after = join(lines);
    return after != before ? after : cannot(request, language);
  }

  if (mentionsAny(lower, {"formel", "formal", "formell", "professionel", "professional", "høflig", "polite", "höflich",
                          "förmlich"})) {
    removeWhere(lines, [](const Sentence& sentence) { return sentence.match.phrase && sentence.match.phrase->key == "warm_wish"; });
    for (auto& line : lines) {
      for (auto& sentence : line) {
        if (sentence.match.phrase) {
          const auto key = sentence.match.phrase->key;
          if (key == "greet_informal") set(sentence, "greet_formal", sentence.match.language, 0);
          if (key == "close_informal") set(sentence, "close_formal", sentence.match.language, 0);
        }
        // Emoji go before the check on the last character, so "Thanks!🙂" becomes "Thanks!", then
        // "Thanks." and finally "Thank you."
        sentence.text = removeEmoji(sentence.text);
        if (!sentence.text.empty() && sentence.text.back() == '!') sentence.text.back() = '.';
        for (const auto& [casual, formal] : {std::pair<std::string_view, std::string_view>{"Hi ", "Dear "},
                                             {"Hey ", "Dear "}, {"Hej ", "Kære "}, {"Thanks", "Thank you"}}) {
          if (sentence.text.rfind(casual, 0) == 0) sentence.text.replace(0, casual.size(), formal);
        }
      }
    }
    auto after = join(lines);
    // Index 1 is English, the language whose contractions applyContractions handles.
    if (language == 1) after = applyContractions(after, false);
    return after != before ? after : cannot(request, language);
  }

  if (mentionsAny(lower, {"direkte", "direct", "direkt", "to the point", "mere præcis", "more precise"})) {
    removeWhere(lines, [](const Sentence& sentence) {
      const auto* matched = sentence.match.phrase;
      return matched && (matched->key == "thanks_mail" || matched->key == "closing_help" || matched->key == "warm_wish" ||
                         matched->key == "context_seen" || matched->key == "elaborate");
    });
    for (auto& line : lines) {
      for (auto& sentence : line) {
        // Each hedge is removed at most once per sentence, with its trailing space so that no
        // double space remains.
        for (const std::string_view hedge : {"jeg tror, at ", "I think ", "maybe ", "perhaps ", "måske ", "egentlig ",
                                             "vielleicht ", "kanske ", "kanskje ", "faktisk "}) {
          if (const auto at = sentence.text.find(hedge); at != std::string::npos) sentence.text.erase(at, hedge.size());
        }
      }
    }
    const auto after = join(lines);
    // If the section held nothing but pleasantries, all of it would be gone, so the old text is
    // returned with the notice instead.
    return after != before && !after.empty() ? after : cannot(request, language);
  }

  // Shortens in three steps, each tried only if the one before changed nothing: optional phrases,
  // then sentences without a fact, then filler words. A single sentence can only lose filler.
  if (mentionsAny(lower, {"kort", "shorter", "kürzer", "shorten", "concise", "forkort", "kürze", "brief", "short"})) {
    const auto count = [&] {
      std::size_t total = 0;
      for (const auto& line : lines) total += line.size();
      return total;
    };
    if (count() > 1) {
      // Pleasantries go first, but the paragraph keeps at least its first sentence.
      bool first = true;
      bool onlyPleasantries = true;
      for (const auto& line : lines) {
        for (const auto& sentence : line) {
          // Worked out beforehand because the predicate below sees one sentence at a time and
          // cannot tell whether anything else will remain.
          if (!sentence.match.phrase || !sentence.match.phrase->optional) onlyPleasantries = false;
        }
      }
      removeWhere(lines, [&](const Sentence& sentence) {
        // The flag is captured by reference and shared over all lines, so it marks the first
        // sentence of the section and not of each line.
        const bool keep = onlyPleasantries && first;
        first = false;
        return !keep && sentence.match.phrase && sentence.match.phrase->optional;
      });
    }
    if (join(lines) == before && count() > 1) {
      // Keep the first sentence and those that carry a fact (a number, a question).
      bool first = true;
      removeWhere(lines, [&](const Sentence& sentence) {
        // From "We got the order. It ships soon. Delivery is on 14 May." the middle sentence goes:
        // the first is always kept and the third has digits.
        const bool keep = first || sentence.text.find('?') != std::string::npos ||
                          std::any_of(sentence.text.begin(), sentence.text.end(), [](char c) { return c >= '0' && c <= '9'; });
        first = false;
        return !keep;
      });
    }
    if (join(lines) == before) {
      for (auto& line : lines) {
        for (auto& sentence : line) {
          for (const std::string_view filler : {" virkelig", " meget", " really", " very", " just", " egentlig",
                                                " faktisk", " actually", " wirklich", " sehr", " verkligen", " veldig",
                                                " mycket", " rigtig"}) {
            if (const auto at = sentence.text.find(filler); at != std::string::npos) sentence.text.erase(at, filler.size());
          }
        }
      }
    }
    const auto after = join(lines);
    return after != before && !after.empty() ? after : cannot(request, language);
  }

  if (mentionsAny(lower, {"længere", "longer", "lengre", "längre", "länger", "uddyb", "elaborate", "more detail",
                          "flere detaljer", "ausführlicher", "utförligare", "expand"})) {
    if (lines.empty()) return cannot(request, language);
    // Adds one sentence per call, the first of these not yet present. Repeated requests work down
    // the list, and once all three are there the refusal is returned.
    for (const auto* key : {"elaborate", "closing_help", "warm_wish"}) {
      if (has(lines, key)) continue;
      Sentence added;
      set(added, key, language, 0);
      lines.back().push_back(std::move(added));
      return join(lines);
    }
    return cannot(request, language);
  }

  return cannot(request, language);
}

}  // namespace norva::drafts
