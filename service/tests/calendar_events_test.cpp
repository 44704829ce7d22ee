/*
 * Exercises the calendar side of the service over HTTP: events, their checks, suggested times, the
 * connected calendars, and the agent and activity preferences. Each test gets a fresh service with
 * one signed-up user, and a calendar has to be connected before an event can be created. The
 * connection is written directly to the database, while everything else goes through the routes
 * and is read back from them. Times are sent and compared as UTC text, with local zones entering
 * only where suggestions are asked for.
 */
#include <gtest/gtest.h>

#include "TestService.h"
#include "calendar/CalendarTime.h"
#include "core/Time.h"
#include "core/UserTimeZone.h"
#include "db/Database.h"
#include "integrations/IntegrationStore.h"

namespace norva::testing {
namespace {

// The parsed value is dereferenced unchecked, so the text has to be a valid timestamp. It serves
// for literals and for times the service returned.
TimePoint at(const std::string& text) { return *calendar::parseTimestamp(text); }

class CalendarEventsTest : public ::testing::Test {
 protected:
  // Stands in for a provider's sign-in by storing the connection itself, with the session's
  // address as the account name. It stamps the real time, not the service's clock.
  void connectCalendar(const Session& session, const std::string& provider = "outlook") {
    service_.app().database().transaction([&](Connection& connection) {
      integrations::IntegrationStore::connect(connection, {session.tenantId, session.userId, provider}, session.email,
                                              std::chrono::system_clock::now());
    });
  }
  httplib::Result put(const std::string& path, const nlohmann::json& body, const Session& session) {
    return service_.client().Put(path, session.headers(), body.dump(), "application/json");
  }
  // The two times go into the query as they are. They should end in Z, since the plus of an offset
  // such as +01:00 is read as a space in a query unless it is escaped.
  nlohmann::json events(const Session& session, const std::string& from, const std::string& to) {
    const auto result = service_.get("/api/calendar/events?start=" + from + "&end=" + to, session.headers());
    EXPECT_EQ(result->status, 200) << result->body;
    return json(result);
  }

  TestService service_;
  // Members are initialised in the order they are declared, and this one calls service_, so it has
  // to stay below it.
  Session user_ = service_.signUp();
};

TEST_F(CalendarEventsTest, RoundTripThroughTheCalendar) {
  connectCalendar(user_);
  // The input is deliberately untidy: a padded title, milliseconds in one time and an offset in
  // the other, and attendees given both as a plain address and as an object. The checks below
  // expect one tidy form for each.
  const auto created = service_.post("/api/calendar/events",
                                     {{"title", "  Kundemøde  "},
                                      {"start", "2025-12-03T10:00:00.000Z"},
                                      {"end", "2025-12-03T12:00:00+01:00"},
                                      {"location", "Kontoret"},
                                      {"attendees", {"lene@bageriet.dk", {{"email", "ole@x.dk"}}}}},
                                     user_.headers());
  ASSERT_EQ(created->status, 201) << created->body;
  const auto event = json(created);
  EXPECT_EQ(event["title"], "Kundemøde");
  // 12:00 at +01:00 is 11:00 UTC, so the event lasts one hour and not two.
  EXPECT_EQ(event["end"], "2025-12-03T11:00:00Z");
  EXPECT_EQ(event["attendees"], nlohmann::json({"lene@bageriet.dk", "ole@x.dk"}));
  EXPECT_EQ(event["provider"], "outlook");
  EXPECT_EQ(event["allDay"], false);

  // Listed in an overlapping range only.
  EXPECT_EQ(events(user_, "2025-12-03T10:30:00Z", "2025-12-03T10:45:00Z").size(), 1u);
  // Ranges touching the event only at an edge miss it: one begins at 11:00, just as the event
  // ends, and the next stops at 10:00, just as it starts.
  EXPECT_TRUE(events(user_, "2025-12-03T11:00:00Z", "2025-12-04T00:00:00Z").empty());
  EXPECT_TRUE(events(user_, "2025-12-03T00:00:00Z", "2025-12-03T10:00:00Z").empty());

  const auto id = event["id"].get<std::string>();
  // The location is left out on purpose, for the check that a move keeps it. Requests spell the
  // calendar calendar_id, while answers spell it calendarId.
  const auto moved = put("/api/calendar/events/" + id,
                         {{"title", "Kundemøde"}, {"start", "2025-12-04T09:00:00Z"}, {"end", "2025-12-04T09:30:00Z"},
                          {"provider", "outlook"}, {"calendar_id", event["calendarId"]}},
                         user_);
  ASSERT_EQ(moved->status, 200) << moved->body;
  const auto list = events(user_, "2025-12-04T00:00:00Z", "2025-12-05T00:00:00Z");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["start"], "2025-12-04T09:00:00Z");
  EXPECT_EQ(list[0]["location"], "Kontoret") << "fields left out keep their value";

  EXPECT_EQ(service_.remove("/api/calendar/events/" + id + "?provider=outlook", user_.headers())->status, 204);
  // The first delete removed the event, so its id is now unknown, and the second attempt gives
  // 404.
  EXPECT_EQ(service_.remove("/api/calendar/events/" + id, user_.headers())->status, 404);
}

TEST_F(CalendarEventsTest, BadEventsAreRefusedNamingTheField) {
  connectCalendar(user_);
  const nlohmann::json good{{"title", "Møde"}, {"start", "2025-12-03T10:00:00Z"}, {"end", "2025-12-03T11:00:00Z"}};
  // One variation on the valid event: the fields to overwrite, and the quoted field name that the
  // error text has to contain.
  struct Case {
    const char* name;
    nlohmann::json changes;
    const char* field;  // 0: accepted
  };
  // The length limit is tested from both sides. From 3 December 10:00, thirty days end on 2
  // January at 10:00, which is refused, while 09:59 is accepted. An event of zero length is
  // refused as well.
  const std::vector<Case> cases = {
      {"end before start", {{"end", "2025-12-03T09:00:00Z"}}, "'end'"},
      {"zero length", {{"end", "2025-12-03T10:00:00Z"}}, "'end'"},
      {"thirty days", {{"end", "2026-01-02T10:00:00Z"}}, "'end'"},
      {"just under thirty days", {{"end", "2026-01-02T09:59:00Z"}}, nullptr},
      {"unknown time zone", {{"time_zone", "Mars/Olympus_Mons"}}, "'time_zone'"},
      {"known time zone", {{"time_zone", "America/New_York"}}, nullptr},
      {"blank title", {{"title", "   "}}, "'title'"},
      {"no title", {{"title", nullptr}}, "'title'"},
      {"start not a time", {{"start", "tomorrow"}}, "'start'"},
      {"impossible date", {{"start", "2025-02-30T10:00:00Z"}}, "'start'"},
      {"attendees not a list", {{"attendees", "lene@bageriet.dk"}}, "'attendees'"},
      {"unknown calendar", {{"calendar_id", "someone-elses"}}, "'calendar_id'"},
  };
  for (const auto& test : cases) {
    // A fresh copy for each case keeps one case's changes out of the next. A null overwrites the
    // title with a JSON null and does not remove the key.
    auto body = good;
    for (const auto& [key, value] : test.changes.items()) body[key] = value;
    const auto result = service_.post("/api/calendar/events", body, user_.headers());
    if (test.field == nullptr) {
      EXPECT_EQ(result->status, 201) << test.name << ": " << result->body;
      // Accepted events stay in the calendar, and later ones at the same hour are still expected
      // to succeed, so an overlap is no ground for refusal.
      continue;
    }
    EXPECT_EQ(result->status, 422) << test.name;
    EXPECT_NE(json(result)["detail"].get<std::string>().find(test.field), std::string::npos) << test.name << ": " << result->body;
  }
  // A move is checked the same way.
  const auto created = json(service_.post("/api/calendar/events", good, user_.headers()));
  // Only the end is sent, so it has to be checked against the stored start: 09:00 lies before
  // 10:00.
  const auto moved = put("/api/calendar/events/" + created["id"].get<std::string>(), {{"end", "2025-12-03T09:00:00Z"}}, user_);
  EXPECT_EQ(moved->status, 422);
  // An unknown zone on the suggestion call is named too.
  const auto suggest = service_.post("/api/calendar/suggest-times?tz=Nowhere/Land", nlohmann::json::object(), user_.headers());
  EXPECT_EQ(suggest->status, 422);
  // The zone came in the query here, and the error names it 'tz', not 'time_zone' as it does for
  // the body field.
  EXPECT_NE(suggest->body.find("'tz'"), std::string::npos) << suggest->body;
}

TEST_F(CalendarEventsTest, WithoutAConnectedCalendarNothingCanBeCreated) {
  const auto result = service_.post(
      "/api/calendar/events", {{"title", "Møde"}, {"start", "2025-12-03T10:00:00Z"}, {"end", "2025-12-03T11:00:00Z"}},
      user_.headers());
  // The event itself is valid, which leaves the missing calendar as the reason for the refusal.
  EXPECT_EQ(result->status, 422);
  EXPECT_TRUE(json(service_.get("/api/calendar/connected", user_.headers())).empty());
  connectCalendar(user_, "gmail");
  const auto calendars = json(service_.get("/api/calendar/connected", user_.headers()));
  ASSERT_EQ(calendars.size(), 1u);
  EXPECT_EQ(calendars[0]["provider"], "gmail");
  EXPECT_EQ(calendars[0]["isPrimary"], true);
  const auto integrations = json(service_.get("/api/calendar/integrations", user_.headers()));
  ASSERT_EQ(integrations.size(), 1u);
  // The two routes describe the same connection, so their ids have to agree.
  EXPECT_EQ(integrations[0]["id"], calendars[0]["id"]);
  EXPECT_NE(integrations[0]["label"].get<std::string>().find(user_.email), std::string::npos);
}

// Wednesday 3 December 2025, 08:00 in Copenhagen.
TEST_F(CalendarEventsTest, SuggestedTimesAreFreeWorkingTimeInTheUsersZone) {
  connectCalendar(user_);
  // Suggestions look ahead from the service's clock, so it is pinned before the first meeting.
  service_.setClock(at("2025-12-03T07:00:00Z"));
  // These leave Wednesday too tight for an hour. Between 12 and 13 local time, 15 minutes of
  // clearance on each side leaves only 30, and from 09:00 to the 10:00 meeting only 45 remain.
  for (const auto& [start, end] : std::vector<std::pair<const char*, const char*>>{
           {"2025-12-03T09:00:00Z", "2025-12-03T11:00:00Z"},  // 10-12 local
           {"2025-12-03T12:00:00Z", "2025-12-03T16:00:00Z"},  // 13-17 local
           {"2025-12-04T07:00:00Z", "2025-12-04T16:00:00Z"},  // all Thursday
       }) {
    ASSERT_EQ(service_.post("/api/calendar/events", {{"title", "Optaget"}, {"start", start}, {"end", end}}, user_.headers())->status, 201);
  }
  const auto result = service_.post("/api/calendar/suggest-times?tz=Europe/Copenhagen",
                                    {{"duration_minutes", 60}, {"num_suggestions", 4}}, user_.headers());
  ASSERT_EQ(result->status, 200) << result->body;
  const auto suggestions = json(result)["suggestions"];
  ASSERT_EQ(suggestions.size(), 4u);
  // Wednesday has no free hour 15 minutes clear of its meetings, Thursday is full and the weekend
  // is off: one morning and one afternoon time on Friday and on Monday.
  std::vector<std::string> starts;
  for (const auto& suggestion : suggestions) {
    starts.push_back(suggestion["start"]);
    EXPECT_FALSE(suggestion["reasons"].empty());
    const auto start = at(suggestion["start"]);
    // The length has to be the 60 minutes asked for.
    EXPECT_EQ(at(suggestion["end"]) - start, std::chrono::minutes(60));
  }
  // Copenhagen is an hour ahead of UTC in December, so these are 09:00 and 12:00 local time on
  // each day.
  EXPECT_EQ(starts, (std::vector<std::string>{"2025-12-05T08:00:00Z", "2025-12-05T11:00:00Z", "2025-12-08T08:00:00Z",
                                              "2025-12-08T11:00:00Z"}));
  // Asked in New York's time, the working day is New York's (from 09:00 there, 14:00 UTC) and the
  // meeting until 16:00 UTC still blocks it: the first free half hour is 11:30 in New York.
  const auto newYork = json(service_.post("/api/calendar/suggest-times",
                                          {{"time_zone", "America/New_York"}, {"num_suggestions", 1}}, user_.headers()));
  // New York is five hours behind UTC in December. The meeting ends at 11:00 there, clearance
  // takes that to 11:15, and the suggestion falls on the next half hour, 11:30, which is 16:30
  // UTC.
  EXPECT_EQ(newYork["suggestions"][0]["start"], "2025-12-03T16:30:00Z");
}

TEST_F(CalendarEventsTest, AnotherAccountsCalendarIsOutOfReach) {
  connectCalendar(user_);
  const auto mine = json(service_.post(
      "/api/calendar/events", {{"title", "Privat"}, {"start", "2025-12-03T10:00:00Z"}, {"end", "2025-12-03T11:00:00Z"}},
      user_.headers()));
  const auto link = json(service_.post("/api/booking-links", {{"name", "Intro"}, {"slug", "intro"}}, user_.headers()));
  const auto other = service_.signUp("Other Person");
  // The other account gets a calendar of its own, so the refusals below cannot come from having
  // none connected.
  connectCalendar(other);
  const auto eventPath = "/api/calendar/events/" + mine["id"].get<std::string>();
  EXPECT_TRUE(events(other, "2025-12-01T00:00:00Z", "2025-12-31T00:00:00Z").empty());
  // Someone else's event gives 404, the same answer as an id that no longer exists, so the status
  // does not reveal that it is there.
  EXPECT_EQ(put(eventPath, {{"title", "Overtaget"}}, other)->status, 404);
  EXPECT_EQ(service_.remove(eventPath, other.headers())->status, 404);
  const auto linkPath = "/api/booking-links/" + link["id"].get<std::string>();
  EXPECT_EQ(service_.get(linkPath + "/bookings", other.headers())->status, 404);
  EXPECT_EQ(service_.remove(linkPath, other.headers())->status, 404);
  EXPECT_TRUE(json(service_.get("/api/booking-links", other.headers())).empty());
  EXPECT_EQ(json(service_.get("/api/calendar/stats", other.headers()))["booking_links_count"], 0);
  // Their own calendar id is no target for mine, and mine none for theirs.
  const auto theirCalendar = json(service_.get("/api/calendar/connected", other.headers()))[0]["id"];
  EXPECT_EQ(service_.post("/api/calendar/events",
                          {{"title", "x"}, {"start", "2025-12-03T10:00:00Z"}, {"end", "2025-12-03T11:00:00Z"},
                           {"calendar_id", theirCalendar}},
                          user_.headers())
                ->status,
            422);
  // And everything is still there for its owner.
  EXPECT_EQ(events(user_, "2025-12-01T00:00:00Z", "2025-12-31T00:00:00Z")[0]["title"], "Privat");
}

TEST_F(CalendarEventsTest, TheMailAssistantAndTheActivityPreferences) {
  const auto agents = json(service_.get("/api/agents", user_.headers()));
  // Nothing here creates an agent, so the first read already has to return one. The second read
  // below must give the same id and not a second agent.
  ASSERT_EQ(agents.size(), 1u);
  EXPECT_EQ(agents[0]["agent_type"], "dadaveveri");
  EXPECT_EQ(agents[0]["config"]["calendar_booking"]["enabled"], true);
  EXPECT_EQ(json(service_.get("/api/agents", user_.headers()))[0]["id"], agents[0]["id"]) << "one per user";

  auto preferences = json(service_.get("/api/user/activity-preferences", user_.headers()));
  // Whole objects are compared, so a preference added to the answer has to be added here too.
  EXPECT_EQ(preferences, (nlohmann::json{{"daily_summary_enabled", false},
                                         {"daily_summary_time", "08:00"},
                                         {"booking_assistant_enabled", true},
                                         {"booking_auto_suggest_times", true},
                                         {"booking_send_reminders", true}}));
  preferences["booking_send_reminders"] = false;
  preferences["daily_summary_time"] = "07:30";
  const auto written = service_.client().Put("/api/user/activity-preferences", user_.headers(), preferences.dump(),
                                             "application/json");
  ASSERT_EQ(written->status, 200) << written->body;
  EXPECT_EQ(json(service_.get("/api/user/activity-preferences", user_.headers())), preferences);
  // An hour past the end of the day and a text where a boolean belongs; each is sent alone, so it
  // is the only possible cause of the refusal.
  for (const auto& bad : {nlohmann::json{{"daily_summary_time", "25:00"}}, nlohmann::json{{"booking_send_reminders", "no"}}}) {
    EXPECT_EQ(service_.client().Put("/api/user/activity-preferences", user_.headers(), bad.dump(), "application/json")->status, 422)
        << bad.dump();
  }
  const auto other = service_.signUp("Other Person");
  // The first user has just set this to false, so a true here shows that the other account still
  // has its own default.
  EXPECT_EQ(json(service_.get("/api/user/activity-preferences", other.headers()))["booking_send_reminders"], true);
  EXPECT_NE(json(service_.get("/api/agents", other.headers()))[0]["id"], agents[0]["id"]);
}

}  // namespace
}  // namespace norva::testing
