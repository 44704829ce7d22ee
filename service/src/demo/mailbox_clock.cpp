#include "demo/mailbox_clock.h"

#include <array>
#include <cstdio>

namespace norva::demo::mailbox {
namespace {

using namespace std::chrono;

// Summer time runs from the last Sunday of March to the last Sunday of October, 01:00 UTC.
bool summerTime(sys_seconds utc) {
  const auto year = year_month_day(floor<days>(utc)).year();
  const auto start = sys_days(year / March / Sunday[last]) + hours(1);
  const auto end = sys_days(year / October / Sunday[last]) + hours(1);
  return utc >= start && utc < end;
}

minutes offsetAt(sys_seconds utc) { return summerTime(utc) ? minutes(120) : minutes(60); }

constexpr std::array<const char*, 7> kWeekdaysDa{"mandag", "tirsdag", "onsdag", "torsdag",
                                                 "fredag", "lørdag",  "søndag"};
constexpr std::array<const char*, 7> kWeekdaysEn{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                 "Friday", "Saturday", "Sunday"};
constexpr std::array<const char*, 12> kMonthsDa{"januar",    "februar", "marts",    "april",
                                                "maj",       "juni",    "juli",     "august",
                                                "september", "oktober", "november", "december"};
constexpr std::array<const char*, 12> kMonthsEn{"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};
constexpr std::array<const char*, 12> kShortMonthsDa{
    "jan.", "feb.", "mar.", "apr.", "maj", "jun.", "jul.", "aug.", "sep.", "okt.", "nov.", "dec."};

struct Parts {
  int year;
  unsigned month;
  unsigned day;
  unsigned weekday;  // 0 = Monday
  int hour;
  int minute;
};

Parts partsOf(TimePoint time) {
  const auto local = toLocal(time);
  const year_month_day date(local.day);
  return {static_cast<int>(date.year()),     static_cast<unsigned>(date.month()),
          static_cast<unsigned>(date.day()), local.weekday() - 1,
          local.minute_of_day / 60,          local.minute_of_day % 60};
}

std::string format(const char* pattern, auto... values) {
  std::array<char, 128> buffer{};
  std::snprintf(buffer.data(), buffer.size(), pattern, values...);
  return buffer.data();
}

}  // namespace

LocalTime toLocal(TimePoint utc) {
  const auto seconds = floor<std::chrono::seconds>(utc);
  const auto local = seconds + offsetAt(seconds);
  const auto day = floor<days>(local);
  return {day, static_cast<int>(duration_cast<minutes>(local - day).count())};
}

TimePoint fromLocal(sys_days day, int minuteOfDay) {
  const sys_seconds guess = day + minutes(minuteOfDay) - minutes(60);
  return guess - (offsetAt(guess) - minutes(60));
}

std::string dayText(TimePoint time, const std::string& language) {
  const auto parts = partsOf(time);
  if (language == "da") {
    return format("%s d. %u. %s", kWeekdaysDa[parts.weekday], parts.day,
                  kMonthsDa[parts.month - 1]);
  }
  return format("%s %u %s", kWeekdaysEn[parts.weekday], parts.day, kMonthsEn[parts.month - 1]);
}

std::string clockText(TimePoint time, const std::string& language) {
  const auto parts = partsOf(time);
  return language == "da" ? format("kl. %02d.%02d", parts.hour, parts.minute)
                          : format("%02d:%02d", parts.hour, parts.minute);
}

std::string dateText(TimePoint time, const std::string& language) {
  const auto parts = partsOf(time);
  return language == "da" ? format("%u. %s %d", parts.day, kMonthsDa[parts.month - 1], parts.year)
                          : format("%u %s %d", parts.day, kMonthsEn[parts.month - 1], parts.year);
}

int yearOf(TimePoint time) { return partsOf(time).year; }

std::string replyHeader(TimePoint time, const std::string& language, const std::string& name,
                        const std::string& email) {
  const auto parts = partsOf(time);
  if (language == "da") {
    return format("Den %u. %s %d kl. %02d.%02d skrev ", parts.day, kShortMonthsDa[parts.month - 1],
                  parts.year, parts.hour, parts.minute) +
           name + " <" + email + ">:";
  }
  return format("On %.3s, %u %.3s %d at %02d:%02d, ", kWeekdaysEn[parts.weekday], parts.day,
                kMonthsEn[parts.month - 1], parts.year, parts.hour, parts.minute) +
         name + " <" + email + "> wrote:";
}

std::string icsTime(TimePoint time) {
  const auto seconds = floor<std::chrono::seconds>(time);
  const auto day = floor<days>(seconds);
  const year_month_day date(day);
  const hh_mm_ss clock(seconds - day);
  return format("%04d%02u%02uT%02ld%02ld%02ldZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long>(clock.hours().count()),
                static_cast<long>(clock.minutes().count()),
                static_cast<long>(clock.seconds().count()));
}

TimePoint nextWorkingMoment(TimePoint time, int morningJitterMinutes) {
  auto local = toLocal(time);
  constexpr int kMorning = 7 * 60 + 30;
  constexpr int kEvening = 18 * 60;
  if (!local.weekend() && local.minute_of_day >= kMorning && local.minute_of_day < kEvening)
    return time;
  auto day = local.day;
  if (local.minute_of_day >= kEvening) day += days(1);
  while (weekday(day).iso_encoding() >= 6) day += days(1);
  return fromLocal(day, kMorning + 20 + morningJitterMinutes);
}

}  // namespace norva::demo::mailbox
