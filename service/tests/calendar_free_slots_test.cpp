/*
 * Checks the search for free appointment slots, and the timestamp parser beneath it, against UTC
 * times written out by hand. A table of calendars runs through freeSlots, and the starts it should
 * return are then put to isFreeSlot, so the list and the single check have to agree. A separate
 * test asks isFreeSlot about times that must be refused. The helpers build their time points with
 * parseTimestamp and print them with formatIsoTime, so the slot tests lean on the same conversions
 * that the last test checks on their own.
 */
#include <gtest/gtest.h>

#include "calendar/CalendarTime.h"
#include "calendar/FreeSlots.h"
#include "core/Time.h"

namespace norva::calendar {
namespace {

using std::chrono::minutes;

// Dereferences the result unchecked, so the text must be a timestamp the parser accepts; texts it
// must refuse go to parseTimestamp directly.
TimePoint at(const char* text) { return *parseTimestamp(text); }

// Reduces slots to their starts, in the order found, so that a mismatch prints as readable times.
// Slot ends are not compared.
std::vector<std::string> starts(const std::vector<Interval>& slots) {
  std::vector<std::string> texts;
  for (const auto& slot : slots) texts.push_back(formatIsoTime(slot.start));
  return texts;
}

struct Calendar {
  const char* name;
  const char* zone;
  SlotRules rules;
  std::vector<std::pair<const char*, const char*>> busy;
  // Rows with 10 expect at most three slots and so end by their rules; the row with 2 is the one
  // that the limit cuts short.
  std::size_t limit;
  std::vector<std::string> expected;  // UTC starts
};

// Length, step and buffer are minutes, while from and until are UTC timestamps, even though the
// working hours are local time.
SlotRules rules(const char* from, const char* until, int length, int step, int buffer = 0,
                WorkingHours hours = WorkingHours{}) {
  SlotRules rules;
  rules.hours = hours;
  rules.length = minutes(length);
  rules.step = minutes(step);
  rules.buffer = minutes(buffer);
  rules.notBefore = at(from);
  rules.until = at(until);
  return rules;
}

// Takes whole local hours and stores minutes after midnight: hours(9, 17) gives 540 and 1020. The
// days start at Monday, so the default is a Monday to Friday week.
WorkingHours hours(int startHour, int endHour, std::array<bool, 7> days = {true, true, true, true, true, false, false}) {
  return {days, minutes(startHour * 60), minutes(endHour * 60)};
}

TEST(FreeSlotsTest, CalendarsGiveTheSlotsAPersonWouldSee) {
  // In the first row 13:40 UTC is 14:40 local, so the half-hour grid first fits at 15:00 local,
  // and a 60-minute slot must start by 16:00 to end at 17:00. In the row with the skipped night
  // hour, 01:00 local is 00:00 UTC and the next hour that exists, 03:00, is 01:00 UTC.
  const std::vector<Calendar> calendars = {
      // Wednesday 3 December 2025, Copenhagen is UTC+1: 15:00-17:00 local is 14:00-16:00 UTC.
      {"an empty afternoon in working hours", "Europe/Copenhagen",
       rules("2025-12-03T13:40:00Z", "2025-12-03T23:00:00Z", 60, 30, 0, hours(9, 17)), {}, 10,
       {"2025-12-03T14:00:00Z", "2025-12-03T14:30:00Z", "2025-12-03T15:00:00Z"}},
      {"a meeting and its buffer block the slots around it", "Europe/Copenhagen",
       rules("2025-12-03T08:00:00Z", "2025-12-03T23:00:00Z", 30, 30, 15, hours(9, 12)),
       {{"2025-12-03T09:00:00Z", "2025-12-03T09:30:00Z"}}, 10,
       // 10:00-10:30 local is busy; with 15 minutes either side 09:30 and 10:30 go too.
       {"2025-12-03T08:00:00Z", "2025-12-03T10:00:00Z", "2025-12-03T10:30:00Z"}},
      {"the weekend is skipped", "Europe/Copenhagen",
       rules("2025-12-05T15:00:00Z", "2025-12-09T00:00:00Z", 60, 60, 0, hours(9, 11)), {}, 10,
       {"2025-12-08T08:00:00Z", "2025-12-08T09:00:00Z"}},
      {"working hours are the owner's wall clock in another zone", "America/New_York",
       rules("2025-12-03T00:00:00Z", "2025-12-04T00:00:00Z", 60, 60, 0, hours(9, 11)), {}, 10,
       {"2025-12-03T14:00:00Z", "2025-12-03T15:00:00Z"}},
      {"a slot may not run past the end of the day", "Europe/Copenhagen",
       rules("2025-12-03T00:00:00Z", "2025-12-04T00:00:00Z", 90, 30, 0, hours(15, 17)), {}, 10,
       {"2025-12-03T14:00:00Z", "2025-12-03T14:30:00Z"}},
      {"the limit stops the search", "Europe/Copenhagen",
       rules("2025-12-01T00:00:00Z", "2025-12-20T00:00:00Z", 30, 30, 0, hours(9, 17)), {}, 2,
       {"2025-12-01T08:00:00Z", "2025-12-01T08:30:00Z"}},
      {"an all-day event blocks the day", "Europe/Copenhagen",
       rules("2025-12-03T00:00:00Z", "2025-12-05T00:00:00Z", 60, 60, 0, hours(9, 11)),
       {{"2025-12-02T23:00:00Z", "2025-12-03T23:00:00Z"}}, 10,
       {"2025-12-04T08:00:00Z", "2025-12-04T09:00:00Z"}},
      // Sunday 30 March 2025 Copenhagen moves from UTC+1 to UTC+2 at 02:00: 09:00 is 07:00 UTC
      // that day and 08:00 UTC the day before.
      {"a daylight-saving day keeps the wall clock", "Europe/Copenhagen",
       rules("2025-03-29T00:00:00Z", "2025-03-31T00:00:00Z", 60, 60, 0, hours(9, 10, {true, true, true, true, true, true, true})),
       {}, 10, {"2025-03-29T08:00:00Z", "2025-03-30T07:00:00Z"}},
      {"the skipped night hour offers no slot", "Europe/Copenhagen",
       rules("2025-03-30T00:00:00Z", "2025-03-30T23:00:00Z", 60, 60, 0, hours(1, 4, {true, true, true, true, true, true, true})),
       {}, 10, {"2025-03-30T00:00:00Z", "2025-03-30T01:00:00Z"}},
      {"the autumn change gives a 25-hour day without doubled slots", "Europe/Copenhagen",
       rules("2025-10-26T00:00:00Z", "2025-10-26T12:00:00Z", 60, 60, 0, hours(9, 11, {true, true, true, true, true, true, true})),
       {}, 10, {"2025-10-26T08:00:00Z", "2025-10-26T09:00:00Z"}},
      {"nothing is offered before the notice", "Europe/Copenhagen",
       rules("2025-12-03T15:10:00Z", "2025-12-04T00:00:00Z", 30, 30, 0, hours(9, 17)), {}, 10,
       {"2025-12-03T15:30:00Z"}},
  };
  for (const auto& calendar : calendars) {
    std::vector<Interval> busy;
    for (const auto& [start, end] : calendar.busy) busy.push_back({at(start), at(end)});
    // The zone name must be one the service knows, as the result is dereferenced without a check.
    const auto zone = *UserTimeZone::named(calendar.zone);
    EXPECT_EQ(starts(freeSlots(zone, calendar.rules, busy, calendar.limit)), calendar.expected) << calendar.name;
    // This proves that offered starts are accepted one by one. It says nothing of times that were
    // not offered, which the next test covers.
    for (const auto& expected : calendar.expected) {
      EXPECT_TRUE(isFreeSlot(zone, calendar.rules, busy, at(expected.c_str()))) << calendar.name << " " << expected;
    }
  }
}

TEST(FreeSlotsTest, OnlyTimesOnTheGridInsideTheRulesAreFree) {
  const auto zone = *UserTimeZone::named("Europe/Copenhagen");
  // Opening hours of 9 to 17 in Copenhagen are 08:00 to 16:00 UTC in December. The 10-minute
  // buffer widens the meeting below to 11:50-13:10, so a slot from 11:30 to 12:00 collides while
  // one from 13:30 does not.
  const auto day = rules("2025-12-03T00:00:00Z", "2025-12-04T00:00:00Z", 30, 30, 10, hours(9, 17));
  const std::vector<Interval> busy = {{at("2025-12-03T12:00:00Z"), at("2025-12-03T13:00:00Z")}};
  for (const auto& [start, free] : std::vector<std::pair<const char*, bool>>{
           {"2025-12-03T09:00:00Z", true},
           {"2025-12-03T09:15:00Z", false},  // off the grid
           {"2025-12-03T07:30:00Z", false},  // before working hours
           {"2025-12-03T16:00:00Z", false},  // the last half hour starts 15:30 UTC
           {"2025-12-03T11:30:00Z", false},  // ends within the buffer before the meeting
           {"2025-12-03T12:30:00Z", false},  // inside the meeting
           {"2025-12-03T13:30:00Z", true},
       }) {
    EXPECT_EQ(isFreeSlot(zone, day, busy, at(start)), free) << start;
  }
}

TEST(CalendarTimeTest, TimestampsAsBrowsersAndCalendarsWriteThem) {
  // An offset is subtracted to reach UTC, so 04:30-05:00 becomes 09:30. Seconds may be left out,
  // and fractions of a second are dropped.
  for (const auto& [text, expected] : std::vector<std::pair<const char*, const char*>>{
           {"2025-03-01T09:30:00Z", "2025-03-01T09:30:00Z"},
           {"2025-03-01T09:30:00.123Z", "2025-03-01T09:30:00Z"},
           {"2025-03-01T10:30:00+01:00", "2025-03-01T09:30:00Z"},
           {"2025-03-01T04:30-05:00", "2025-03-01T09:30:00Z"},
           {"2025-03-01T09:30Z", "2025-03-01T09:30:00Z"},
       }) {
    const auto parsed = parseTimestamp(text);
    // Stops the test here, because the next line dereferences the result.
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(formatIsoTime(*parsed), expected) << text;
  }
  // A day that does not exist must fail and not roll over into March. A time without Z or offset
  // is refused since it names no single instant, and so is anything left over after a complete
  // timestamp.
  for (const char* wrong : {"", "2025-02-30T09:00:00Z", "2025-03-01", "2025-03-01T25:00:00Z", "tomorrow",
                            "2025-03-01T09:30:00", "2025-03-01T09:30:00+1", "2025-03-01T09:30:00Zjunk"}) {
    EXPECT_FALSE(parseTimestamp(wrong)) << wrong;
  }
}

}  // namespace
}  // namespace norva::calendar
