/*
 * Turns timestamp text into UTC instants without exceptions: whatever doesn't fit gives none. Both
 * parsers check the fixed separators first, read the numbers between them with digits, and let
 * compose check the ranges and build the instant. parseTimestamp then also applies the zone at the
 * end of the text.
 */
#include "calendar/CalendarTime.h"

#include <chrono>

namespace norva::calendar {

namespace {

// Reads `count` digits at `position`; -1 when they are not all digits.
int digits(std::string_view text, std::size_t position, std::size_t count) {
  // Running past the end counts as a failure too, so callers may ask for digits beyond the text.
  if (position + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = position; i < position + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Upper limits are checked here, but a negative hour, minute or second is not, so callers must
// turn away the -1 from digits first. A second of 60 is refused.
std::optional<TimePoint> compose(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1970 || year > 9999 || month < 1 || day < 1 || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // Catches days the month doesn't have, such as 30 February, or 29 February outside a leap year.
  if (!date.ok()) return std::nullopt;
  return TimePoint(std::chrono::sys_days(date).time_since_epoch() + std::chrono::hours(hour) +
                   std::chrono::minutes(minute) + std::chrono::seconds(second));
}

}  // namespace

std::optional<TimePoint> parseTimestamp(std::string_view text) {
  // The length test must come first, as the others index up to position 13. Sixteen characters is
  // the shortest form, "2025-03-01T09:30", before its zone.
  if (text.size() < 16 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
      text[13] != ':') {
    return std::nullopt;
  }
  const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
  const int hour = digits(text, 11, 2), minute = digits(text, 14, 2);
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0) return std::nullopt;
  std::size_t position = 16;
  int second = 0;
  if (position < text.size() && text[position] == ':') {
    second = digits(text, position + 1, 2);
    if (second < 0) return std::nullopt;
    // Skips the colon and two digits, from 16 to 19, where a fraction or the zone begins.
    position += 3;
    if (position < text.size() && text[position] == '.') {
      ++position;
      const std::size_t first = position;
      while (position < text.size() && text[position] >= '0' && text[position] <= '9') ++position;
      // One to nine fraction digits are accepted, but their value is dropped: 09:30:00.750Z gives
      // 09:30:00.
      if (position == first || position - first > 9) return std::nullopt;
    }
  }
  auto instant = compose(year, month, day, hour, minute, second);
  if (!instant) return std::nullopt;
  // The zone is required: text that ends after the time leaves this empty and is refused below.
  const auto zone = text.substr(position);
  if (zone == "Z" || zone == "z") return instant;
  // "+01:00", "+0100", "-05:00": the wall time minus its offset is UTC.
  if (zone.size() != 6 && zone.size() != 5) return std::nullopt;
  if (zone[0] != '+' && zone[0] != '-') return std::nullopt;
  const int offsetHours = digits(zone, 1, 2);
  // The minutes start at 4 in "+01:00" and at 3 in "+0100".
  const int offsetMinutes = digits(zone, zone.size() == 6 ? 4 : 3, 2);
  if (offsetHours < 0 || offsetHours > 18 || offsetMinutes < 0 || offsetMinutes > 59 ||
      (zone.size() == 6 && zone[3] != ':')) {
    return std::nullopt;
  }
  const auto offset = std::chrono::hours(offsetHours) + std::chrono::minutes(offsetMinutes);
  // For example, 10:00+01:00 becomes 09:00 UTC, and 10:00-05:00 becomes 15:00 UTC.
  return zone[0] == '+' ? *instant - offset : *instant + offset;
}

std::optional<TimePoint> parseIcsTimestamp(std::string_view text) {
  // The fixed length makes the later positions valid, and the required Z rules out local times and
  // plain dates.
  if (text.size() != 16 || text[8] != 'T' || text[15] != 'Z') return std::nullopt;
  const int year = digits(text, 0, 4), month = digits(text, 4, 2), day = digits(text, 6, 2);
  const int hour = digits(text, 9, 2), minute = digits(text, 11, 2), second = digits(text, 13, 2);
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
  return compose(year, month, day, hour, minute, second);
}

}  // namespace norva::calendar
