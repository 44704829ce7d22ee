#include "core/UserTimeZone.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>
#include <unordered_map>

namespace norva {

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::seconds;

std::unique_ptr<icu::TimeZone> icuZone(const std::string& name) {
  return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
}

bool isZoneName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                         c == '_' || c == '-' || c == '+';
    if (!allowed) return false;
  }
  return true;
}

}  // namespace

std::optional<CivilDate> parseCivilDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (const std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  const auto number = [&](std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  const CivilDate date{std::chrono::year(number(0, 4)), std::chrono::month(static_cast<unsigned>(number(5, 2))),
                       std::chrono::day(static_cast<unsigned>(number(8, 2)))};
  if (!date.ok()) return std::nullopt;
  return date;
}

std::string formatCivilDate(CivilDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

std::optional<UserTimeZone> UserTimeZone::named(const std::string& name) {
  if (!isZoneName(name)) return std::nullopt;
  const auto zone = icuZone(name);
  icu::UnicodeString id;
  zone->getID(id);
  if (id == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return std::nullopt;
  return UserTimeZone(name);
}

UserTimeZone::UserTimeZone(std::string name) : name_(std::move(name)) {}

// Making an ICU zone reads the zone data; free-time searches ask thousands of offsets per request,
// so each thread keeps the zones it has made (a handful in practice).
static const icu::TimeZone& cachedZone(const std::string& name) {
  thread_local std::unordered_map<std::string, std::unique_ptr<icu::TimeZone>> zones;
  auto found = zones.find(name);
  if (found != zones.end()) return *found->second;
  if (zones.size() >= 64) zones.clear();
  return *zones.emplace(name, icuZone(name)).first->second;
}

seconds UserTimeZone::offsetAt(TimePoint instant) const {
  const auto& zone = cachedZone(name_);
  int32_t raw = 0;
  int32_t daylight = 0;
  UErrorCode status = U_ZERO_ERROR;
  const auto millis = duration_cast<milliseconds>(instant.time_since_epoch()).count();
  zone.getOffset(static_cast<UDate>(millis), false, raw, daylight, status);
  if (U_FAILURE(status)) return seconds(0);
  return duration_cast<seconds>(milliseconds(static_cast<std::int64_t>(raw) + daylight));
}

CivilDate UserTimeZone::dateOf(TimePoint instant) const {
  const auto local = std::chrono::floor<seconds>(instant) + offsetAt(instant);
  return CivilDate(std::chrono::floor<std::chrono::days>(local));
}

std::chrono::minutes UserTimeZone::timeOfDay(TimePoint instant) const {
  const auto local = std::chrono::floor<seconds>(instant) + offsetAt(instant);
  return std::chrono::floor<std::chrono::minutes>(local - std::chrono::floor<std::chrono::days>(local));
}

TimePoint UserTimeZone::at(CivilDate date, std::chrono::minutes timeOfDay) const {
  // The wall-clock time read as UTC, corrected by the offset in force there; a second pass
  // settles it when the first guess landed on the other side of a change.
  const TimePoint wall{std::chrono::sys_days(date).time_since_epoch() + timeOfDay};
  auto guess = wall - offsetAt(wall);
  guess = wall - offsetAt(guess);
  // In a skipped hour no instant shows this wall time: the second pass lands an hour early.
  if (wall - offsetAt(guess) != guess) guess = std::max(guess, wall - offsetAt(guess));
  return guess;
}

TimePoint UserTimeZone::startOf(CivilDate date) const {
  auto start = at(date, std::chrono::minutes(0));
  // A change at midnight can put the computed start on the day before.
  while (dateOf(start) != date) start += std::chrono::hours(1);
  return start;
}

}  // namespace norva
