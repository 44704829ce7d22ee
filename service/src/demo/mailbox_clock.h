#pragma once

#include <chrono>
#include <string>

// Copenhagen wall-clock time (CET/CEST by the EU rule) and the date texts mail writers use.
namespace norva::demo::mailbox {

using TimePoint = std::chrono::system_clock::time_point;

struct LocalTime {
  std::chrono::sys_days day;  // the local calendar date
  int minute_of_day = 0;
  unsigned weekday() const { return std::chrono::weekday(day).iso_encoding(); }  // 1 = Monday
  bool weekend() const { return weekday() >= 6; }
};

LocalTime toLocal(TimePoint utc);
TimePoint fromLocal(std::chrono::sys_days day, int minuteOfDay);

// "torsdag d. 14. marts" / "Thursday 14 March"
std::string dayText(TimePoint time, const std::string& language);
// "kl. 10.30" / "10:30"
std::string clockText(TimePoint time, const std::string& language);
// "14. marts 2025" / "14 March 2025"
std::string dateText(TimePoint time, const std::string& language);
int yearOf(TimePoint time);
// The quote header of a reply: "Den 14. mar. 2025 kl. 10.30 skrev Lene Holm <lene@x.dk>:" or
// "On Thu, 14 Mar 2025 at 10:30, Lene Holm <lene@x.dk> wrote:"
std::string replyHeader(TimePoint time, const std::string& language, const std::string& name,
                        const std::string& email);
// "20250314T093000Z" for calendar files.
std::string icsTime(TimePoint time);

// The next moment from `time` when people answer mail: weekdays 07:30-18:00; later goes to the
// next working morning.
TimePoint nextWorkingMoment(TimePoint time, int morningJitterMinutes);

}  // namespace norva::demo::mailbox
