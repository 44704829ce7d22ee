// The user's day: which calendar day an instant is in, where days begin across daylight-saving
// changes, and the day queries over HTTP at midnight in two zones.
#include <gtest/gtest.h>

#include "TestService.h"
#include "core/UserTimeZone.h"
#include "mail/Timestamps.h"
#include "tasks/TaskDue.h"

namespace norva::testing {
namespace {

using std::chrono::hours;

// Both helpers dereference the parsed value unchecked, so they are only for literals known to be
// valid.
TimePoint at(const char* text) { return *mail::parseIsoTime(text); }
CivilDate day(const char* text) { return *parseCivilDate(text); }

// Most entries come in pairs, the last second of a day and the midnight after it. At +1, 22:59:59Z
// is 23:59:59 on the 15th and 23:00:00Z is 00:00 on the 16th. India's half hour shows that offsets
// need not be whole hours.
TEST(UserTimeZoneTest, CalendarDayOfAnInstantFollowsTheZoneAndItsSummerTime) {
  struct Case {
    const char* zone;
    const char* instant;
    const char* expected;
  };
  const Case cases[] = {
      {"Europe/Copenhagen", "2026-01-15T22:59:59Z", "2026-01-15"},  // winter, +1
      {"Europe/Copenhagen", "2026-01-15T23:00:00Z", "2026-01-16"},
      {"Europe/Copenhagen", "2026-07-15T21:59:59Z", "2026-07-15"},  // summer, +2
      {"Europe/Copenhagen", "2026-07-15T22:00:00Z", "2026-07-16"},
      {"America/New_York", "2026-01-16T04:59:59Z", "2026-01-15"},  // -5
      {"America/New_York", "2026-07-16T03:59:59Z", "2026-07-15"},  // -4
      {"America/New_York", "2026-07-16T04:00:00Z", "2026-07-16"},
      {"Asia/Kolkata", "2026-07-15T18:29:59Z", "2026-07-15"},  // +5:30
      {"Asia/Kolkata", "2026-07-15T18:30:00Z", "2026-07-16"},
  };
  for (const auto& entry : cases) {
    const auto zone = UserTimeZone::named(entry.zone);
    // An unknown name gives an empty value, so this must hold before the zone is used.
    ASSERT_TRUE(zone) << entry.zone;
    EXPECT_EQ(formatCivilDate(zone->dateOf(at(entry.instant))), entry.expected) << entry.zone << " " << entry.instant;
  }
}

TEST(UserTimeZoneTest, DaysAroundADaylightSavingChangeStartAtLocalMidnight) {
  const auto copenhagen = *UserTimeZone::named("Europe/Copenhagen");
  // The day still begins in winter time, +1, because the clocks change later that night.
  EXPECT_EQ(copenhagen.startOf(day("2026-03-29")), at("2026-03-28T23:00:00Z"));
  EXPECT_EQ(copenhagen.startOf(day("2026-03-30")), at("2026-03-29T22:00:00Z"));  // the short day: 23 hours
  // 25 October begins at 22:00Z the evening before, at +2, and the 26th begins at 23:00Z, at +1.
  // That makes 25 hours, so a day's end must be taken from the next day's start and not by adding
  // 24 hours.
  EXPECT_EQ(copenhagen.startOf(day("2026-10-26")) - copenhagen.startOf(day("2026-10-25")), hours(25));
  // The skipped hour 02:00–03:00 reads as the hour after; an hour that exists is exact.
  EXPECT_EQ(copenhagen.at(day("2026-03-29"), std::chrono::minutes(2 * 60 + 30)), at("2026-03-29T01:30:00Z"));
  // The minutes are a clock time, not time passed since midnight. 09:00 at +2 is 07:00Z, whereas
  // nine hours after the day's start at 23:00Z would be 08:00Z, or 10:00 on the clock.
  EXPECT_EQ(copenhagen.at(day("2026-03-29"), std::chrono::minutes(9 * 60)), at("2026-03-29T07:00:00Z"));
  // São Paulo once moved its clocks at midnight: the day began at 01:00.
  const auto saoPaulo = *UserTimeZone::named("America/Sao_Paulo");
  // Local 00:00 did not exist on that day. The start must still fall within the day and not slip
  // back into the 3rd.
  EXPECT_EQ(saoPaulo.dateOf(saoPaulo.startOf(day("2018-11-04"))), day("2018-11-04"));
  // Midnight at the old offset of -3 is 03:00Z, the instant the local clock showed 01:00 at -2.
  EXPECT_EQ(saoPaulo.startOf(day("2018-11-04")), at("2018-11-04T03:00:00Z"));
}

TEST(UserTimeZoneTest, UnknownOrMalformedZoneNamesAreRefused) {
  // Refusal is an empty value, not an exception. It covers an empty name, a made-up place, a path,
  // a real name with text after it and one with a letter outside ASCII.
  for (const char* name : {"", "Mars/Olympus", "../../etc/passwd", "Europe/Copenhagen; DROP", "Europe/Københ"}) {
    EXPECT_FALSE(UserTimeZone::named(name)) << name;
  }
  EXPECT_TRUE(UserTimeZone::named("UTC"));
}

TEST(TaskDueTest, DeadlinesAreDaysOrInstantsKeptInUtc) {
  struct Case {
    const char* given;
    const char* date;
    const char* instant;
  };
  // A plain date stays a date and belongs to no zone. A time is moved to UTC, which can change its
  // day: 00:30 at +01:00 on 1 March becomes 23:30 on 28 February. Seconds may be left out and
  // fractions are dropped.
  const Case accepted[] = {
      {"2026-03-01", "2026-03-01", nullptr},
      {"2026-03-01T09:30:00Z", nullptr, "2026-03-01T09:30:00Z"},
      {"2026-03-01T09:30:00.000Z", nullptr, "2026-03-01T09:30:00Z"},
      {"2026-03-01T00:30:00+01:00", nullptr, "2026-02-28T23:30:00Z"},
      {"2026-03-01T20:00-05:00", nullptr, "2026-03-02T01:00:00Z"},
  };
  for (const auto& entry : accepted) {
    const auto due = tasks::parseDue(entry.given);
    ASSERT_TRUE(due) << entry.given;
    // A deadline is one or the other. The absent one reads as an empty string on both sides, so
    // this also fails when both are set.
    EXPECT_EQ(due->date.value_or(""), entry.date ? entry.date : "") << entry.given;
    EXPECT_EQ(due->at.value_or(""), entry.instant ? entry.instant : "") << entry.given;
  }
  // Refused are days and months that do not exist, words, day-first dates, hour 24, a time without
  // an offset, an incomplete offset and empty text. A time without an offset would not say which
  // instant is meant.
  for (const char* refused : {"2026-02-30", "2026-13-01", "fredag", "01-03-2026", "2026-03-01T24:00:00Z",
                              "2026-03-01T09:30:00", "2026-03-01T09:30:00+1", ""}) {
    EXPECT_FALSE(tasks::parseDue(refused)) << refused;
  }
}

class TaskDaysTest : public ::testing::Test {
 protected:
  // Creates a task and returns its title. The tests send a description and later look for the same
  // words as the title.
  std::string create(const nlohmann::json& body) {
    const auto result = service_.post("/api/tasks", body, user_.headers());
    EXPECT_TRUE(result && result->status == 201) << (result ? result->body : "no answer");
    return json(result)["task"]["title"];
  }
  std::vector<std::string> titles(const std::string& query) {
    const auto result = service_.get("/api/tasks?" + query, user_.headers());
    EXPECT_TRUE(result && result->status == 200) << query << ": " << (result ? result->body : "no answer");
    std::vector<std::string> found;
    for (const auto& task : json(result)) found.push_back(task["title"]);
    // Sorted, so the tests depend on which tasks a query finds and not on the order they come in.
    std::sort(found.begin(), found.end());
    return found;
  }

  TestService service_;
  // Must stay below the service: members are initialised in the order they are declared, and
  // signing up needs the service.
  Session user_ = service_.signUp();
};

TEST_F(TaskDaysTest, TodayAndOverdueTurnAtTheUsersMidnightNotUtcs) {
  create({{"description", "Whole day 28th"}, {"due_date", "2026-03-28"}});
  create({{"description", "Late evening 28th"}, {"due_date", "2026-03-28T22:30:00Z"}});  // 23:30 in Copenhagen
  create({{"description", "Just after midnight"}, {"due_date", "2026-03-28T23:30:00Z"}});  // 00:30 on the 29th
  // Its deadline is before both test days, so it would show as overdue if completed tasks were
  // counted.
  create({{"description", "Done"}, {"due_date", "2026-03-27"}, {"status", "completed"}});
  create({{"description", "Someday"}});
  using List = std::vector<std::string>;
  struct Case {
    const char* now;
    const char* query;
    List expected;
  };
  // Lateness goes by the day, not the minute. At 22:59Z the deadline of 22:30Z has passed, yet it
  // is listed as today and not as overdue. Two minutes later it is 00:01 in Copenhagen and both
  // deadlines of the 28th turn overdue, while New York, at 19:01, still has them today.
  const Case cases[] = {
      // 23:59 on the 28th in Copenhagen
      {"2026-03-28T22:59:00Z", "due=today&tz=Europe/Copenhagen", {"Late evening 28th", "Whole day 28th"}},
      {"2026-03-28T22:59:00Z", "due=upcoming&tz=Europe/Copenhagen", {"Just after midnight"}},
      {"2026-03-28T22:59:00Z", "due=overdue&tz=Europe/Copenhagen", {}},
      // 00:01 on the 29th: yesterday's deadlines are overdue, completed ones never are
      {"2026-03-28T23:01:00Z", "due=today&tz=Europe/Copenhagen", {"Just after midnight"}},
      {"2026-03-28T23:01:00Z", "due=overdue&tz=Europe/Copenhagen", {"Late evening 28th", "Whole day 28th"}},
      // the same instant is still the afternoon of the 28th in New York
      {"2026-03-28T23:01:00Z", "due=today&tz=America/New_York",
       {"Just after midnight", "Late evening 28th", "Whole day 28th"}},
      {"2026-03-28T23:01:00Z", "due=none", {"Someday"}},
  };
  for (const auto& entry : cases) {
    // The tasks are made once and only the clock moves between cases, so the lists are worked out
    // anew for each request.
    service_.setClock(at(entry.now));
    auto expected = entry.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(titles(entry.query), expected) << entry.now << " " << entry.query;
  }
}

TEST_F(TaskDaysTest, TheShortDayOfTheSpringChangeEndsAnHourEarlierInUtc) {
  // A deadline given as a date lasts the whole local day, which here ends at 22:00Z.
  create({{"description", "Whole day 29th"}, {"due_date", "2026-03-29"}});
  create({{"description", "Half past midnight 30th"}, {"due_date", "2026-03-29T22:30:00Z"}});  // summer time: +2
  using List = std::vector<std::string>;
  // 23:59 on the 29th in summer time; with the winter offset this would already be the 30th's 22:59 UTC.
  service_.setClock(at("2026-03-29T21:59:00Z"));
  EXPECT_EQ(titles("due=today&tz=Europe/Copenhagen"), List{"Whole day 29th"});
  // 22:30Z is 00:30 on the 30th in summer time, so it belongs to the next day. At the winter
  // offset it would be 23:30 on the 29th and count as today.
  EXPECT_EQ(titles("due=upcoming&tz=Europe/Copenhagen"), List{"Half past midnight 30th"});
  service_.setClock(at("2026-03-29T22:01:00Z"));
  // Two minutes later, at 00:01 on the 30th, the same two tasks have moved on: upcoming has become
  // today and today has become overdue.
  EXPECT_EQ(titles("due=today&tz=Europe/Copenhagen"), List{"Half past midnight 30th"});
  EXPECT_EQ(titles("due=overdue&tz=Europe/Copenhagen"), List{"Whole day 29th"});
  // The zone given last is remembered for requests that name none.
  EXPECT_EQ(titles("due=overdue"), List{"Whole day 29th"});
  const auto summary = json(service_.get("/api/tasks/summary", user_.headers()));
  EXPECT_EQ(summary["today"], 1);
  EXPECT_EQ(summary["overdue"], 1);
  // The summary names no zone either. In UTC it is still the 29th, so this date shows the
  // remembered zone is used.
  EXPECT_EQ(summary["date"], "2026-03-30");
}

TEST_F(TaskDaysTest, AnUnknownZoneIsRefusedWithTheParameterNamed) {
  // %2F is the slash, encoded so that it reaches the service as part of the value.
  const auto result = service_.get("/api/tasks?tz=Mars%2FOlympus", user_.headers());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 422);
  // The body must name the parameter in quotes, so a caller can tell which one was refused.
  EXPECT_NE(result->body.find("'tz'"), std::string::npos);
}

}  // namespace
}  // namespace norva::testing
