#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/Clock.h"

namespace norva {

using CivilDate = std::chrono::year_month_day;

// "2025-03-01"; none for anything else, including impossible days like 2025-02-30.
std::optional<CivilDate> parseCivilDate(std::string_view text);
std::string formatCivilDate(CivilDate date);

// An IANA time zone ("Europe/Copenhagen"): which calendar day an instant falls on for the user,
// and when a day of the user's begins. Deadlines are stored in UTC; "today" is always asked here.
class UserTimeZone {
 public:
  // None for a name the zone database does not know.
  static std::optional<UserTimeZone> named(const std::string& name);
  static const char* fallbackName() { return "Europe/Copenhagen"; }

  const std::string& name() const { return name_; }
  CivilDate dateOf(TimePoint instant) const;
  // The wall-clock time of `instant` in this zone, as minutes since local midnight.
  std::chrono::minutes timeOfDay(TimePoint instant) const;
  // The first instant of `date` in this zone (midnight, or the first hour that exists when a
  // daylight-saving change skips midnight).
  TimePoint startOf(CivilDate date) const;
  // The instant of a wall-clock time on `date` (a skipped hour is read as the hour after).
  TimePoint at(CivilDate date, std::chrono::minutes timeOfDay) const;

 private:
  explicit UserTimeZone(std::string name);
  std::chrono::seconds offsetAt(TimePoint instant) const;

  std::string name_;
};

}  // namespace norva
