#include "tasks/TaskDue.h"

#include <cctype>

#include "core/Time.h"

namespace norva::tasks {

namespace {

bool digitsAt(std::string_view text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return false;
  for (auto i = from; i < from + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

int numberAt(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (auto i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

std::optional<TimePoint> parseInstant(std::string_view text) {
  // 2025-03-01T09:30[:00[.000]](Z|±hh:mm)
  if (text.size() < 17 || (text[10] != 'T' && text[10] != ' ')) return std::nullopt;
  const auto date = parseCivilDate(text.substr(0, 10));
  if (!date || !digitsAt(text, 11, 2) || text[13] != ':' || !digitsAt(text, 14, 2)) return std::nullopt;
  const int hour = numberAt(text, 11, 2);
  const int minute = numberAt(text, 14, 2);
  int second = 0;
  std::size_t at = 16;
  if (at < text.size() && text[at] == ':') {
    if (!digitsAt(text, at + 1, 2)) return std::nullopt;
    second = numberAt(text, at + 1, 2);
    at += 3;
    if (at < text.size() && text[at] == '.') {
      ++at;
      while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    }
  }
  if (hour > 23 || minute > 59 || second > 59 || at >= text.size()) return std::nullopt;
  std::chrono::minutes offset{0};
  if (text[at] == 'Z' && at + 1 == text.size()) {
  } else if ((text[at] == '+' || text[at] == '-') && text.size() == at + 6 && digitsAt(text, at + 1, 2) &&
             text[at + 3] == ':' && digitsAt(text, at + 4, 2)) {
    offset = std::chrono::minutes(numberAt(text, at + 1, 2) * 60 + numberAt(text, at + 4, 2));
    if (text[at] == '-') offset = -offset;
  } else {
    return std::nullopt;
  }
  const auto local = std::chrono::sys_days(*date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                     std::chrono::seconds(second);
  return TimePoint(local - offset);
}

}  // namespace

std::optional<Due> parseDue(std::string_view text) {
  if (text.size() == 10) {
    if (const auto date = parseCivilDate(text)) return Due{formatCivilDate(*date), std::nullopt};
    return std::nullopt;
  }
  if (const auto instant = parseInstant(text)) return Due{std::nullopt, formatIsoTime(*instant)};
  return std::nullopt;
}

std::optional<std::string> dueText(const Due& due) { return due.date ? due.date : due.at; }

std::optional<CivilDate> dueDay(const Due& due, const UserTimeZone& zone) {
  if (due.date) return parseCivilDate(*due.date);
  if (due.at) {
    if (const auto instant = parseInstant(*due.at)) return zone.dateOf(*instant);
  }
  return std::nullopt;
}

std::optional<TimePoint> dueInstant(const Due& due, const UserTimeZone& zone, std::chrono::minutes dayTime) {
  if (due.at) return parseInstant(*due.at);
  if (due.date) {
    if (const auto day = parseCivilDate(*due.date)) return zone.at(*day, dayTime);
  }
  return std::nullopt;
}

DueGroup dueGroup(const Due& due, const UserTimeZone& zone, CivilDate today) {
  const auto day = dueDay(due, zone);
  if (!day) return DueGroup::undated;
  if (std::chrono::sys_days(*day) < std::chrono::sys_days(today)) return DueGroup::overdue;
  if (*day == today) return DueGroup::today;
  return DueGroup::upcoming;
}

}  // namespace norva::tasks
