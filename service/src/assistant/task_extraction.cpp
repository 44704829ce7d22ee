#include "assistant/task_extraction.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "assistant/text_tools.h"

namespace norva::assistant {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::weekday;

// Phrases that ask the reader to do something, in the five mail languages.
constexpr std::array requestTerms = {
    // da / no
    "kan du", "kan i ", "vil du", "vil i ", "venligst", "vennligst", "husk at", "husk å", "sørg for", "bedes",
    "har brug for", "trenger",
    // sv
    "skulle du kunna", "kan ni", "vänligen", "kom ihåg att", "se till att", "behöver",
    // en
    "can you", "could you", "would you", "please", "remember to", "make sure", "need you to",
    // de
    "können sie", "könnten sie", "kannst du", "könntest du", "bitte", "denken sie daran", "wir brauchen",
};

// Courtesy lines that look like requests but ask for nothing.
constexpr std::array courtesyTerms = {
    "let me know", "hesitate", "if you have any questions", "hvis du har spørgsmål", "hvis du har nogen spørgsmål",
    "sig endelig til", "hvis du har spørsmål", "si fra", "hör av dig", "om du har frågor", "bei fragen",
    "melden sie sich", "unsubscribe", "afmeld", "abmelden", "avregistrera", "meld deg av",
};

constexpr std::array urgentTerms = {"haster", "hurtigst muligt", "asap", "urgent", "snarast", "brådskande",
                                    "dringend", "umgehend", "straks", "omgående", "as soon as possible"};

// Words after which a deadline follows.
constexpr std::array deadlineWords = {
    "no later than", "senest", "spätestens", "senast", "inden", "innen", "innan", "before", "bis zum", "bis",
    "före", "by", "until", "deadline", "frist", "før",
};

// Words that may stand between the deadline word and the day itself.
constexpr std::array fillerWords = {"på ", "on ", "den ", "the ", "zum ", "am ", "kommende ", "this ", "denne ",
                                    "nu på ", "dieser ", "diesen ", "nästa ", "næste ", "neste ", "next ",
                                    "nächsten ", "nächster ", "er ", "is ", "ist ", "är ", ": ", "- "};

struct Named {
  const char* word;
  int value;
};

// Weekdays by name (value: 0 = Sunday … 6 = Saturday, as std::chrono counts).
constexpr std::array weekdayNames = {
    Named{"mandag", 1},  Named{"tirsdag", 2},  Named{"onsdag", 3},   Named{"torsdag", 4},   Named{"fredag", 5},
    Named{"lørdag", 6},  Named{"søndag", 0},   Named{"måndag", 1},   Named{"tisdag", 2},    Named{"lördag", 6},
    Named{"söndag", 0},  Named{"monday", 1},   Named{"tuesday", 2},  Named{"wednesday", 3}, Named{"thursday", 4},
    Named{"friday", 5},  Named{"saturday", 6}, Named{"sunday", 0},   Named{"montag", 1},    Named{"dienstag", 2},
    Named{"mittwoch", 3}, Named{"donnerstag", 4}, Named{"freitag", 5}, Named{"samstag", 6}, Named{"sonntag", 0},
};

// Months by name and by their usual short forms.
constexpr std::array monthNames = {
    Named{"januar", 1},   Named{"january", 1},  Named{"januari", 1},  Named{"jan", 1},     Named{"februar", 2},
    Named{"february", 2}, Named{"februari", 2}, Named{"feb", 2},      Named{"marts", 3},   Named{"mars", 3},
    Named{"march", 3},    Named{"märz", 3},     Named{"mar", 3},      Named{"april", 4},   Named{"apr", 4},
    Named{"maj", 5},      Named{"mai", 5},      Named{"may", 5},      Named{"juni", 6},    Named{"june", 6},
    Named{"jun", 6},      Named{"juli", 7},     Named{"july", 7},     Named{"jul", 7},     Named{"augusti", 8},
    Named{"august", 8},   Named{"aug", 8},      Named{"september", 9}, Named{"sep", 9},    Named{"oktober", 10},
    Named{"october", 10}, Named{"okt", 10},     Named{"oct", 10},     Named{"november", 11}, Named{"nov", 11},
    Named{"december", 12}, Named{"desember", 12}, Named{"dezember", 12}, Named{"dec", 12}, Named{"des", 12},
    Named{"dez", 12},
};

constexpr std::array tomorrowWords = {"i morgen", "imorgen", "i morgon", "imorgon", "tomorrow", "morgen"};
constexpr std::array todayWords = {"i dag", "idag", "today", "heute", "end of day", "dagens slutning"};

bool isLetter(unsigned char c) { return std::isalpha(c) || c >= 0x80; }

// `word` at `at` in `text`, not followed by more letters of a longer word.
bool wordAt(std::string_view text, std::size_t at, std::string_view word) {
  if (text.substr(at, word.size()) != word) return false;
  const auto end = at + word.size();
  return end >= text.size() || !isLetter(static_cast<unsigned char>(text[end])) || !isLetter(static_cast<unsigned char>(word.back()));
}

std::size_t skipSpaces(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at;
}

// Reads 1–4 digits at `at`; none when there are none.
std::optional<int> number(std::string_view text, std::size_t& at) {
  std::size_t end = at;
  while (end < text.size() && end - at < 4 && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  if (end == at) return std::nullopt;
  int value = 0;
  for (auto i = at; i < end; ++i) value = value * 10 + (text[i] - '0');
  at = end;
  return value;
}

std::optional<int> namedAt(std::string_view text, std::size_t& at, const auto& names) {
  // Longest name first, so "januari" is not read as "januar" followed by a letter.
  std::optional<int> found;
  std::size_t longest = 0;
  for (const auto& name : names) {
    const std::string_view word = name.word;
    if (word.size() > longest && wordAt(text, at, word)) {
      found = name.value;
      longest = word.size();
    }
  }
  if (found) {
    at += longest;
    if (at < text.size() && text[at] == '.') ++at;  // "dec."
  }
  return found;
}

std::optional<int> fourDigitYear(std::string_view text, std::size_t at) {
  auto end = at;
  const auto given = number(text, end);
  return given && end - at == 4 ? given : std::nullopt;
}

// The day `day`.`month` with `year`, or the first such day on or after `from` when no year is given.
std::optional<CivilDate> dayOfMonth(int day, int month, std::optional<int> year, CivilDate from) {
  if (day < 1 || day > 31 || month < 1 || month > 12) return std::nullopt;
  if (year && *year < 100) *year += 2000;
  const auto build = [&](int y) {
    return CivilDate{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(month)),
                     std::chrono::day(static_cast<unsigned>(day))};
  };
  if (year) {
    const auto date = build(*year);
    return date.ok() ? std::optional(date) : std::nullopt;
  }
  for (int y = static_cast<int>(from.year()); y <= static_cast<int>(from.year()) + 4; ++y) {
    const auto date = build(y);
    if (date.ok() && sys_days(date) >= sys_days(from)) return date;
  }
  return std::nullopt;
}

// A date written at `at`: ISO, numeric day-month(-year), day and month name, month name and day.
std::optional<CivilDate> dateAt(std::string_view text, std::size_t at, CivilDate from) {
  auto position = at;
  if (const auto first = number(text, position)) {
    if (position - at == 4 && position < text.size() && text[position] == '-') {  // 2026-12-18
      if (const auto iso = parseCivilDate(text.substr(at, 10))) return iso;
      return std::nullopt;
    }
    const int day = *first;
    if (position < text.size() && (text[position] == '/' || text[position] == '.' || text[position] == '-')) {
      const char separator = text[position];
      auto afterSeparator = position + 1;
      if (const auto month = number(text, afterSeparator)) {  // 18/12, 18.12., 18-12-2026
        std::optional<int> year;
        if (afterSeparator < text.size() && text[afterSeparator] == separator) {
          auto yearAt = afterSeparator + 1;
          year = number(text, yearAt);
        }
        return dayOfMonth(day, *month, year, from);
      }
      position = afterSeparator;  // "18. december"
    }
    // "18th of December", "18 december", "18. dezember"
    for (const char* suffix : {"st", "nd", "rd", "th"}) {
      if (wordAt(text, position, suffix)) position += 2;
    }
    position = skipSpaces(text, position);
    if (wordAt(text, position, "of")) position = skipSpaces(text, position + 2);
    if (const auto month = namedAt(text, position, monthNames)) {
      position = skipSpaces(text, position);
      std::optional<int> year;
      year = fourDigitYear(text, position);
      return dayOfMonth(day, *month, year, from);
    }
    return std::nullopt;
  }
  if (const auto month = namedAt(text, position, monthNames)) {  // "December 18", "December 18th, 2026"
    position = skipSpaces(text, position);
    if (const auto day = number(text, position)) {
      for (const char* suffix : {"st", "nd", "rd", "th"}) {
        if (wordAt(text, position, suffix)) position += 2;
      }
      if (position < text.size() && text[position] == ',') ++position;
      position = skipSpaces(text, position);
      std::optional<int> year;
      year = fourDigitYear(text, position);
      return dayOfMonth(*day, *month, year, from);
    }
  }
  return std::nullopt;
}

// The next `wanted` weekday after `from` ("inden fredag" written on a Friday means next week's).
CivilDate nextWeekday(CivilDate from, int wanted) {
  const weekday today{sys_days(from)};
  auto ahead = (wanted - static_cast<int>(today.c_encoding()) + 7) % 7;
  if (ahead == 0) ahead = 7;
  return CivilDate(sys_days(from) + days(ahead));
}

std::optional<CivilDate> dayAt(std::string_view text, std::size_t at, CivilDate from) {
  for (const char* word : tomorrowWords) {
    if (wordAt(text, at, word)) return CivilDate(sys_days(from) + days(1));
  }
  for (const char* word : todayWords) {
    if (wordAt(text, at, word)) return from;
  }
  auto position = at;
  if (const auto wanted = namedAt(text, position, weekdayNames)) return nextWeekday(from, *wanted);
  return dateAt(text, at, from);
}

bool isWordStart(std::string_view text, std::size_t at) {
  return at == 0 || !isLetter(static_cast<unsigned char>(text[at - 1]));
}

bool containsAny(std::string_view lowerText, const auto& terms) {
  for (const std::string_view term : terms) {
    if (lowerText.find(term) != std::string_view::npos) return true;
  }
  return false;
}

// Stops at the quoted part of a reply: whatever follows was asked of someone else, earlier.
std::string ownText(std::string_view body) {
  std::string kept;
  std::size_t start = 0;
  while (start < body.size()) {
    auto end = body.find('\n', start);
    if (end == std::string_view::npos) end = body.size();
    const auto line = body.substr(start, end - start);
    const auto lower = toLower(line);
    const auto trimmedLine = trim(line);
    if (!trimmedLine.empty() && trimmedLine[0] == '>') break;
    if (lower.find("-----original") != std::string::npos || lower.find("wrote:") != std::string::npos ||
        lower.find("skrev:") != std::string::npos || lower.find("schrieb:") != std::string::npos ||
        lower.find("skrev følgende") != std::string::npos) {
      break;
    }
    kept.append(line);
    kept.push_back('\n');
    start = end + 1;
  }
  return kept;
}

// Sentences end at "?", "!", a line break, or a "." after a word; "18. december" and "18.12."
// stay whole.
std::vector<std::string> sentencesOf(std::string_view text) {
  std::vector<std::string> sentences;
  std::string current;
  const auto flush = [&] {
    auto sentence = collapseWhitespace(trim(current));
    if (!sentence.empty()) sentences.push_back(std::move(sentence));
    current.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      flush();
      continue;
    }
    current.push_back(c);
    const bool atEnd = i + 1 >= text.size() || text[i + 1] == ' ' || text[i + 1] == '\n';
    if ((c == '?' || c == '!') && atEnd) flush();
    if (c == '.' && atEnd && i > 0 && !std::isdigit(static_cast<unsigned char>(text[i - 1]))) flush();
  }
  flush();
  return sentences;
}

std::string tidy(std::string sentence) {
  while (!sentence.empty() && (sentence.back() == ',' || sentence.back() == ' ')) sentence.pop_back();
  if (!sentence.empty() && std::islower(static_cast<unsigned char>(sentence[0]))) {
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
  }
  return shorten(sentence, 240);
}

}  // namespace

std::optional<CivilDate> findDeadline(std::string_view lowerText, CivilDate receivedOn) {
  for (std::size_t at = 0; at < lowerText.size(); ++at) {
    if (!isWordStart(lowerText, at)) continue;
    for (const std::string_view word : deadlineWords) {
      if (!wordAt(lowerText, at, word)) continue;
      auto position = skipSpaces(lowerText, at + word.size());
      if (position < lowerText.size() && lowerText[position] == ':') position = skipSpaces(lowerText, position + 1);
      // "bis spätestens", "inden på fredag", "by next Friday": fillers may repeat.
      for (bool skipped = true; skipped;) {
        skipped = false;
        for (const std::string_view filler : fillerWords) {
          if (lowerText.substr(position, filler.size()) == filler) {
            position = skipSpaces(lowerText, position + filler.size());
            skipped = true;
          }
        }
        for (const std::string_view inner : {std::string_view("spätestens"), std::string_view("senest")}) {
          if (wordAt(lowerText, position, inner)) {
            position = skipSpaces(lowerText, position + inner.size());
            skipped = true;
          }
        }
      }
      if (const auto due = dayAt(lowerText, position, receivedOn)) return due;
    }
  }
  return std::nullopt;
}

std::vector<ExtractedTask> extractTasks(std::string_view subject, std::string_view body, CivilDate receivedOn) {
  std::vector<ExtractedTask> tasks;
  const auto subjectLower = toLower(subject);
  const bool urgentSubject = containsAny(subjectLower, urgentTerms);
  for (auto& sentence : sentencesOf(ownText(body))) {
    const auto lower = toLower(sentence);
    if (!containsAny(lower, requestTerms) || containsAny(lower, courtesyTerms)) continue;
    if (std::count(lower.begin(), lower.end(), ' ') < 2) continue;  // "Please." or "Bitte sehr" asks nothing
    ExtractedTask task;
    task.due = findDeadline(lower, receivedOn);
    if (!task.due && !containsAny(lower, urgentTerms) && lower.find('?') == std::string::npos &&
        !containsAny(lower, std::array{"please", "venligst", "vennligst", "vänligen", "bitte"})) {
      continue;  // a statement like "we need more time" without a question or a deadline
    }
    const bool soon = task.due && sys_days(*task.due) - sys_days(receivedOn) <= days(1);
    task.priority = containsAny(lower, urgentTerms) || urgentSubject || soon ? "high" : task.due ? "medium" : "low";
    task.description = tidy(std::move(sentence));
    const bool repeated = std::any_of(tasks.begin(), tasks.end(),
                                      [&](const ExtractedTask& other) { return other.description == task.description; });
    if (!repeated) tasks.push_back(std::move(task));
    if (tasks.size() >= 5) break;
  }
  return tasks;
}

}  // namespace norva::assistant
