/*
 * Finds the meeting times a message proposes by pairing clock times with days. dayMentions first
 * turns dates, weekdays and words like "tomorrow" into calendar dates, counted from the day the
 * message was written, and notes where each ends. findProposedTimes then goes through the clock
 * times and gives each the nearest day named before it. Length and place are read separately, from
 * the same kind of lower-cased copy.
 */
#include "assistant/meeting_times.h"

#include <algorithm>
#include <regex>

namespace norva::assistant {

namespace {

using std::chrono::days;
using std::chrono::minutes;
using std::chrono::sys_days;

// Longest spellings first, so the alternation takes "september" before "sep".
constexpr const char* monthPattern =
    "januar|january|februar|february|marts|march|april|maj|may|juni|june|juli|july|august|september|oktober|october|"
    "november|december|sept|jan|feb|mar|apr|jun|jul|aug|sep|okt|oct|nov|dec";
// Each word here needs an entry in weekdayNumber, or nextWeekday is handed 0 and never ends.
constexpr const char* weekdayPattern =
    "mandag|tirsdag|onsdag|torsdag|fredag|lørdag|søndag|monday|tuesday|wednesday|thursday|friday|saturday|sunday";

// Three letters are enough to tell the months apart across both languages: "marts", "march" and
// "mar" all give 3. An unknown name gives 0, which makes an invalid date that dayMentions drops.
unsigned monthNumber(const std::string& name) {
  static const std::vector<std::pair<const char*, unsigned>> prefixes = {
      {"jan", 1}, {"feb", 2}, {"mar", 3}, {"apr", 4}, {"maj", 5}, {"may", 5}, {"jun", 6}, {"jul", 7},
      {"aug", 8}, {"sep", 9}, {"okt", 10}, {"oct", 10}, {"nov", 11}, {"dec", 12}};
  for (const auto& [prefix, number] : prefixes) {
    if (name.rfind(prefix, 0) == 0) return number;
  }
  return 0;
}

unsigned weekdayNumber(const std::string& name) {  // 1 = Monday
  static const std::vector<std::pair<const char*, unsigned>> names = {
      {"mandag", 1}, {"monday", 1},  {"tirsdag", 2}, {"tuesday", 2}, {"onsdag", 3}, {"wednesday", 3}, {"torsdag", 4},
      {"thursday", 4}, {"fredag", 5}, {"friday", 5}, {"lørdag", 6}, {"saturday", 6}, {"søndag", 7}, {"sunday", 7}};
  for (const auto& [word, number] : names) {
    if (name == word) return number;
  }
  return 0;
}

// Each replacement is as long as what it replaces, so offsets in the result also fit the original
// text.
std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // The capital Danish letters of weekday names at a sentence start.
  for (const auto& [upper, lower] : {std::pair<std::string, std::string>{"Ø", "ø"}, {"Æ", "æ"}, {"Å", "å"}}) {
    for (auto at = out.find(upper); at != std::string::npos; at = out.find(upper, at + lower.size())) {
      out.replace(at, upper.size(), lower);
    }
  }
  return out;
}

// Only the end is kept, because a day is matched to a clock time by the distance from its end to
// the start of the time.
struct DayMention {
  std::size_t end = 0;  // where the mention ends in the text
  CivilDate date;
};

// Dates up to seven days back stay in the year of writing: on 10 March, "3 March" is this year's
// and "2 March" next year's. An impossible date such as 31 April is returned as it is, and the
// caller must check ok().
CivilDate dayOnOrAfter(CivilDate written, unsigned month, unsigned day) {
  const auto year = written.year();
  CivilDate candidate{year, std::chrono::month(month), std::chrono::day(day)};
  // A date a week or more before the message means next year's ("2 January" written in December).
  if (candidate.ok() && sys_days(candidate) < sys_days(written) - days(7)) {
    candidate = CivilDate{year + std::chrono::years(1), std::chrono::month(month), std::chrono::day(day)};
  }
  return candidate;
}

// Starts from the day after writing, so "tirsdag" written on a Tuesday means a week later. The
// weekday must be 1 to 7; with another value the loop would not end.
CivilDate nextWeekday(CivilDate written, unsigned weekday) {
  auto day = sys_days(written) + days(1);
  while (std::chrono::weekday(day).iso_encoding() != weekday) day += days(1);
  return CivilDate(day);
}

// Every mention of a day in the text, in order.
std::vector<DayMention> dayMentions(const std::string& text, CivilDate written) {
  std::vector<DayMention> mentions;
  const auto add = [&](std::size_t end, CivilDate date) {
    // Impossible dates such as "31. april" are dropped here, so the rest of the code sees only
    // valid ones.
    if (date.ok()) mentions.push_back({end, date});
  };
  static const std::regex danishDate(std::string("(\\d{1,2})\\.\\s*(") + monthPattern + ")\\b");
  // Requires a space after the number, so "14. marts" is left to the Danish pattern and not
  // counted twice.
  static const std::regex englishDate(std::string("\\b(\\d{1,2})(?:st|nd|rd|th)?\\s+(?:of\\s+)?(") + monthPattern +
                                      ")\\b");
  // The closing \b keeps the year in "March 2025" from being read as 20 March.
  static const std::regex englishMonthFirst(std::string("\\b(") + monthPattern + ")\\s+(\\d{1,2})(?:st|nd|rd|th)?\\b");
  static const std::regex weekday(std::string("(") + weekdayPattern + ")");
  static const std::regex relative("(i overmorgen|day after tomorrow|i morgen|tomorrow)");

  for (std::sregex_iterator it(text.begin(), text.end(), danishDate), end; it != end; ++it) {
    add(static_cast<std::size_t>(it->position() + it->length()),
        dayOnOrAfter(written, monthNumber((*it)[2]), static_cast<unsigned>(std::stoi((*it)[1]))));
  }
  for (std::sregex_iterator it(text.begin(), text.end(), englishDate), end; it != end; ++it) {
    add(static_cast<std::size_t>(it->position() + it->length()),
        dayOnOrAfter(written, monthNumber((*it)[2]), static_cast<unsigned>(std::stoi((*it)[1]))));
  }
  for (std::sregex_iterator it(text.begin(), text.end(), englishMonthFirst), end; it != end; ++it) {
    add(static_cast<std::size_t>(it->position() + it->length()),
        dayOnOrAfter(written, monthNumber((*it)[1]), static_cast<unsigned>(std::stoi((*it)[2]))));
  }
  for (std::sregex_iterator it(text.begin(), text.end(), weekday), end; it != end; ++it) {
    // "tirsdag d. 14. marts": the date that follows says more than the weekday.
    add(static_cast<std::size_t>(it->position() + it->length()), nextWeekday(written, weekdayNumber((*it)[1])));
  }
  for (std::sregex_iterator it(text.begin(), text.end(), relative), end; it != end; ++it) {
    const std::string word = (*it)[1];
    // "day after tomorrow" is consumed as one match, so the "tomorrow" inside it does not add a
    // second mention one day ahead.
    const int ahead = word == "i overmorgen" || word == "day after tomorrow" ? 2 : 1;
    add(static_cast<std::size_t>(it->position() + it->length()), CivilDate(sys_days(written) + days(ahead)));
  }
  // The mentions were gathered pattern by pattern; findProposedTimes needs them in text order to
  // pick the last one before a time.
  std::stable_sort(mentions.begin(), mentions.end(), [](const DayMention& a, const DayMention& b) { return a.end < b.end; });
  return mentions;
}

}  // namespace

std::vector<ProposedTime> findProposedTimes(std::string_view original, CivilDate written) {
  const auto text = lowered(original);
  const auto mentions = dayMentions(text, written);
  // "kl. 10", "kl. 10.30", "klokken 9", "at 10:30", "at 2pm", "14:00", "2 pm".
  static const std::regex clock(
      "(?:\\b(?:kl\\.?|klokken|at)\\s*(\\d{1,2})(?:[.:](\\d{2}))?(?:\\s*(am|pm))?)|"
      "(?:\\b(\\d{1,2}):(\\d{2})(?:\\s*(am|pm))?)|"
      "(?:\\b(\\d{1,2})\\s*(am|pm)\\b)");
  std::vector<ProposedTime> found;
  for (std::sregex_iterator it(text.begin(), text.end(), clock), end; it != end; ++it) {
    const auto& match = *it;
    // Each form of the clock pattern has its own groups: 1 to 3 after "kl." or "at", 4 to 6 for
    // "14:00", 7 and 8 for "2 pm".
    const int group = match[1].matched ? 1 : match[4].matched ? 4 : 7;
    int hour = std::stoi(match[group]);
    // The "2 pm" form has no minutes, and its next group holds "am" or "pm", which stoi would
    // throw on.
    const int minute = group != 7 && match[group + 1].matched ? std::stoi(match[group + 1]) : 0;
    const std::string meridiem = group == 7 ? match[8].str() : match[group + 2].str();
    // "2 pm" becomes 14 and "12 pm" stays 12, while "12 am" becomes 0.
    if (meridiem == "pm" && hour < 12) hour += 12;
    if (meridiem == "am" && hour == 12) hour = 0;
    // "kl. 2" in a working day is two in the afternoon.
    if (meridiem.empty() && hour >= 1 && hour <= 6) hour += 12;
    if (hour > 23 || minute > 59) continue;
    // The "at 14 March" of a date is no clock time.
    const auto after = static_cast<std::size_t>(match.position() + match.length());
    // For "at 14 March" the match ends after "14" and the mention six bytes later, within the
    // limit of 12, so it is skipped. Times with minutes, such as "at 10:30", are not put to this
    // test.
    if (std::any_of(mentions.begin(), mentions.end(), [&](const DayMention& m) {
          return m.end > after && m.end <= after + 12 && group == 1 && !match[2].matched;
        })) {
      continue;
    }
    // The day is the last one named before the time, in the same stretch of text.
    const auto start = static_cast<std::size_t>(match.position());
    const DayMention* day = nullptr;
    // Later mentions overwrite earlier ones. In "tirsdag d. 14. marts kl. 10" the weekday ends at
    // 7, the date at 20 and the time starts at 21, so 14 March is used. A day more than 60 bytes
    // back is too far away.
    for (const auto& mention : mentions) {
      if (mention.end <= start && start - mention.end <= 60) day = &mention;
    }
    if (day == nullptr) continue;
    const auto between = text.substr(day->end, start - day->end);
    // A line break or question mark between day and time means they belong to different
    // statements, and the time is dropped.
    if (between.find('\n') != std::string::npos || between.find('?') != std::string::npos) continue;
    // Time of day is minutes after midnight: 10.30 is 630.
    const ProposedTime proposal{day->date, minutes(hour * 60 + minute)};
    if (std::find(found.begin(), found.end(), proposal) == found.end()) found.push_back(proposal);
  }
  return found;
}

std::optional<minutes> findMeetingLength(std::string_view original) {
  const auto text = lowered(original);
  static const std::regex counted("\\b(\\d{2,3})\\s*(?:min\\b|mins\\b|minutter|minutes|minuters)");
  std::smatch match;
  if (std::regex_search(text, match, counted)) {
    const int value = std::stoi(match[1]);
    // Only the first number of minutes is looked at. Outside 10 to 240 it is ignored, and the
    // phrases below get their chance.
    if (value >= 10 && value <= 240) return minutes(value);
  }
  if (text.find("halv time") != std::string::npos || text.find("half an hour") != std::string::npos) return minutes(30);
  if (text.find("to timer") != std::string::npos || text.find("two hours") != std::string::npos) return minutes(120);
  return std::nullopt;
}

// The first name tested wins, whatever the order in the text: with both Zoom and Teams mentioned,
// the answer is Microsoft Teams.
std::string findMeetingPlace(std::string_view original) {
  const auto text = lowered(original);
  if (text.find("teams") != std::string::npos) return "Microsoft Teams";
  if (text.find("zoom") != std::string::npos) return "Zoom";
  if (text.find("google meet") != std::string::npos) return "Google Meet";
  return {};
}

}  // namespace norva::assistant
