// The start screen's service side: the daily briefing ranked from the user's day, the reply
// assistant's waiting mail with its threshold, handled and dismissed marks, the settings, and an
// empty but valid answer for an account with nothing yet.
#include <gtest/gtest.h>

#include <chrono>

#include "core/Time.h"
#include "calendar/CalendarStore.h"
#include "core/UserTimeZone.h"
#include "db/Database.h"
#include "drafts/PreparedDrafts.h"
#include "mail_fixture.h"

namespace norva::testing {
namespace {

using std::chrono::hours;

// Builds one unanswered customer question. The id becomes the provider message id that idOf()
// later looks up, and hoursAgo is an age, not a time: it counts back from the clock in force when
// the message is imported, so a moved clock has to be set first.
MailMessage question(const std::string& id, const std::string& fromName, const std::string& fromEmail, int hoursAgo) {
  return {id, "Spørgsmål om tilbuddet",
          "Hej Anna,\n\nKan du sende mig et tilbud på den nye hjemmeside? Jeg har brug for svar snart.\n\nVenlig hilsen\n" +
              fromName,
          fromName, fromEmail, hoursAgo};
}

// Adds shortcuts on top of MailTest for talking to the service as a signed-in user and for
// planting rows whose age or origin the HTTP routes would not allow. The helpers read the
// fixture's now_, so it has to agree with the service's clock.
class Briefing : public MailTest {
 protected:
  // Sends one request with the session's headers and the wanted language. The path is given
  // without "/api". GET and DELETE ignore the body, and a method that is none of the three named
  // ones goes out as a POST.
  httplib::Result call(const std::string& method, const std::string& path, const nlohmann::json& body,
                       const Session& session, const std::string& language = "en") {
    auto headers = session.headers();
    headers.emplace("X-Language", language);
    if (method == "GET") return service_.get("/api" + path, headers);
    if (method == "DELETE") return service_.remove("/api" + path, headers);
    if (method == "PUT") return service_.client().Put("/api" + path, headers, body.dump(), "application/json");
    return service_.post("/api" + path, body, headers);
  }

  // Makes the request, checks the status and hands back the parsed answer. A wrong status is
  // recorded but does not stop the test, so the lookups that follow may be reading an error body;
  // the message printed here shows what really came back.
  nlohmann::json expect(int status, const std::string& method, const std::string& path, const Session& session,
                        const nlohmann::json& body = nlohmann::json::object(), const std::string& language = "en") {
    const auto result = call(method, path, body, session, language);
    EXPECT_TRUE(result && result->status == status)
        << method << " " << path << ": " << (result ? std::to_string(result->status) + " " + result->body : "no answer");
    // No answer or an empty body gives a JSON null. With exceptions switched off, a body that is
    // not JSON gives a discarded value instead of throwing at this point.
    return result && !result->body.empty() ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
  }

  // Translates the id a test gave its message into the row id the API uses. The user is part of
  // the lookup, so the same provider id in another account is never picked up.
  std::string idOf(const Session& session, const std::string& providerId) {
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query("SELECT id FROM emails WHERE user_id = ? AND provider_message_id = ?");
      // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
      // return a string.
      EXPECT_TRUE(row.bind(session.userId).bind(providerId).step()) << providerId;
      return row.text(0);
    });
  }

  // Keeps the order of the answer, so a test comparing the result with a list checks the ranking
  // as well as the selection.
  std::vector<std::string> waitingIds(const Session& session) {
    std::vector<std::string> ids;
    const auto ready = expect(200, "GET", "/morning-ready", session);
    for (const auto& email : ready["emails"]) ids.push_back(email["id"]);
    return ids;
  }

  // The calendar date in the fallback zone, not in UTC: around midnight the two differ by a day.
  // It follows now_, so after at() it gives the date of the moved clock. Adding the days to
  // sys_days carries them across month ends.
  std::string today(int plusDays = 0) {
    const auto zone = UserTimeZone::named(UserTimeZone::fallbackName());
    return formatCivilDate(std::chrono::sys_days(zone->dateOf(now_)) + std::chrono::days(plusDays));
  }

  // A session for the service's clock set to `instant` (the earlier token may not be valid then).
  Session at(TimePoint instant) {
    // Both clocks move together: today(), meeting() and the deal stamps read now_, while the
    // service answers by its own. The login comes after the move so that the token is issued at
    // the new instant.
    now_ = instant;
    service_.setClock(instant);
    const auto login = json(service_.post("/api/auth/login", {{"email", user_.email}, {"password", user_.password}}));
    auto session = user_;
    // The tenant, user and password stay those of user_; only the token is new. Requests after the
    // move should use the returned session.
    session.token = login["token"];
    return session;
  }

  // Writes a one-hour event straight through the store, which needs no connected calendar. A start
  // at 08:00 therefore ends at 09:00 and is over by 10:00.
  void meeting(const Session& session, const std::string& title, TimePoint start) {
    service_.app().database().transaction([&](Connection& connection) {
      calendar::CalendarEvent event;
      event.title = title;
      event.start = start;
      event.end = start + hours(1);
      event.provider = "outlook";
      event.calendarId = "primary";
      calendar::CalendarStore::insert(connection, {session.tenantId, session.userId, {}}, event, now_);
    });
  }

  // A deal whose last news is `daysAgo` old.
  std::string dealLastHeardOf(const Session& session, const std::string& title, int daysAgo) {
    // The deal is created through the API and then aged in the database, since the route stamps it
    // with the present. Twenty-one days become 504 hours before now_.
    const auto deal = expect(201, "POST", "/deals", session, {{"title", title}, {"value", 20000}});
    const auto stamp = formatIsoTime(now_ - hours(24 * daysAgo));
    service_.app().database().transaction([&](Connection& connection) {
      // All three stamps are set back, so that none of them still makes the deal look recently
      // touched. The binds follow the order of the question marks, with the id last.
      connection.query("UPDATE deals SET created_at = ?, stage_changed_at = ?, updated_at = ? WHERE id = ?")
          .bind(stamp).bind(stamp).bind(stamp).bind(deal["id"].get<std::string>()).run();
    });
    return deal["id"];
  }
};

TEST_F(Briefing, AFreshAccountGetsValidEmptyAnswersEverywhere) {
  const auto briefing = expect(200, "GET", "/daily-briefing", user_);
  for (const auto* list : {"priority_items", "insights", "deal_alerts", "watcher_matches"}) {
    // A JSON null also counts as empty(), so is_array() is the half of the check that makes a null
    // fail.
    EXPECT_TRUE(briefing[list].is_array() && briefing[list].empty()) << list;
  }
  for (const auto* counter : {"emails_waiting", "drafts_ready", "active_deals"}) {
    EXPECT_EQ(briefing["stats"][counter], 0) << counter;
  }
  EXPECT_EQ(briefing["pipeline"]["total_deals"], 0);
  EXPECT_EQ(briefing["briefing_date"], today());
  EXPECT_EQ(briefing["user_name"], "Test User");
  EXPECT_NE(briefing["greeting"].get<std::string>().find("Test!"), std::string::npos) << briefing["greeting"];
  // A refresh builds the briefing anew although one was asked for just above, and the plain GET
  // after it is served from what the refresh stored. The order of these two lines matters.
  EXPECT_EQ(expect(200, "POST", "/daily-briefing/refresh", user_)["cached"], false);
  EXPECT_EQ(expect(200, "GET", "/daily-briefing", user_)["cached"], true);

  const auto ready = expect(200, "GET", "/morning-ready", user_);
  EXPECT_TRUE(ready["emails"].empty());
  EXPECT_EQ(ready["settings"]["enabled"], false);
  // Later tests that never write settings lean on this default: with 48 hours, mail of 47 hours
  // stays out and mail of 49 is in.
  EXPECT_EQ(ready["settings"]["hours_threshold"], 48);
  EXPECT_EQ(ready["settings"]["tools"].size(), 7u);

  const auto overview = expect(200, "GET", "/daily-overview", user_);
  EXPECT_EQ(overview["unread_count"], 0);
  EXPECT_TRUE(overview["important_emails"].empty() && overview["action_items"].empty());
  EXPECT_TRUE(expect(200, "GET", "/morning-ready/handled", user_)["email_ids"].empty());
}

// The fixture day at 10:00: a reply overdue for three days, a meeting at 11:00 and one at 15:00,
// a task overdue since yesterday, one due today, a deal without news for three weeks; and what
// must stay out: fresh mail that can wait, a newsletter, the morning's meeting that is over,
// tomorrow's meeting, a task due later and a deal with recent news.
TEST_F(Briefing, RanksTheDayAndPointsEachItemAtWhatItIsAbout) {
  const auto zone = UserTimeZone::named(UserTimeZone::fallbackName());
  // The date is the real one but the hour is fixed at 10:00, so the split between meetings that
  // are over and still to come does not depend on when the test runs.
  const auto day = zone->dateOf(std::chrono::system_clock::now());
  const auto user = at(zone->at(day, hours(10)));
  meeting(user, "Møde med Lene", zone->at(day, hours(11)));
  meeting(user, "Statusmøde", zone->at(day, hours(15)));
  meeting(user, "Morgenmøde", zone->at(day, hours(8)));
  meeting(user, "I morgen", zone->at(std::chrono::sys_days(day) + std::chrono::days(1), hours(11)));
  importMessages(user, {question("overdue", "Lene Holm", "lene@bageriet.dk", 72),
                         question("fresh", "Per Hansen", "per@hansen-vvs.dk", 2),
                         {"letter", "Nyhedsbrev december", "Læs om vores nyheder i december.", "Nyhedsbrev",
                          "news@shop.dk", 80}});
  const auto overdueTask =
      expect(201, "POST", "/tasks", user, {{"title", "Send faktura til bageriet"}, {"due_date", today(-1)}})["id"];
  const auto todayTask = expect(201, "POST", "/tasks", user, {{"title", "Ring til Per"}, {"due_date", today()}})["id"];
  expect(201, "POST", "/tasks", user, {{"title", "Senere"}, {"due_date", today(5)}});
  const auto quietDeal = dealLastHeardOf(user, "Webshop til Bageriet", 21);
  dealLastHeardOf(user, "Nyt logo", 2);

  // Each round asks for a refresh and not a plain GET, so the items are built under this round's
  // language header instead of coming from the previous round's briefing.
  for (const auto& language : {std::string("en"), std::string("da")}) {
    SCOPED_TRACE(language);
    const auto items = expect(200, "POST", "/daily-briefing/refresh", user, nlohmann::json::object(), language)["priority_items"];
    // ASSERT guards the indexing below. The exact count also proves the exclusions, since one
    // extra item would make seven.
    ASSERT_EQ(items.size(), 6u) << items.dump(2);
    EXPECT_EQ(items[0]["type"], "email");
    EXPECT_EQ(items[0]["email_id"], idOf(user, "overdue"));
    EXPECT_EQ(items[0]["action"]["type"], "reply");
    EXPECT_EQ(items[0]["action"]["email_id"], idOf(user, "overdue"));
    // The bound leaves a tenth of an hour, six minutes, below the 72 hours the mail was given.
    EXPECT_GE(items[0]["waiting_hours"].get<double>(), 71.9);
    EXPECT_EQ(items[0]["title"], language == "en" ? "Reply to Lene Holm" : "Svar Lene Holm");
    // The meeting one hour away ranks above both tasks, while the 15:00 one, five hours away,
    // comes after them at index 4.
    EXPECT_EQ(items[1]["type"], "meeting");
    EXPECT_EQ(items[1]["title"], "Møde med Lene");
    EXPECT_EQ(items[1]["subtitle"], language == "en" ? "Meeting at 11:00" : "Møde kl. 11:00");
    EXPECT_EQ(items[2]["task_id"], overdueTask);
    EXPECT_EQ(items[2]["action"]["type"], "view_task");
    EXPECT_EQ(items[3]["task_id"], todayTask);
    EXPECT_EQ(items[4]["title"], "Statusmøde");
    EXPECT_EQ(items[5]["type"], "deal");
    EXPECT_EQ(items[5]["action"]["deal_id"], quietDeal);
    EXPECT_EQ(items[5]["action"]["type"], "view_deal");
  }

  const auto briefing = expect(200, "GET", "/daily-briefing", user);
  // The loop ended with a Danish refresh, yet this request in the default English has to be
  // greeted in English. The word "morning" comes from the clock standing at 10:00.
  EXPECT_EQ(briefing["greeting"], "Good morning, Test!");
  const auto& stats = briefing["stats"];
  // Only what is still ahead today counts: 11:00 and 15:00. The 08:00 meeting ended at 09:00, and
  // tomorrow's is on another date.
  EXPECT_EQ(stats["meetings_today"], 2);
  EXPECT_EQ(stats["emails_waiting"], 2);  // both questions of the week, the fresh one too
  EXPECT_EQ(stats["tasks_due_today"], 1);
  EXPECT_EQ(stats["tasks_overdue"], 1);
  // Both deals count as active, though only the one silent for 21 days earned a place in the list.
  EXPECT_EQ(stats["active_deals"], 2);

  // A prepared draft turns the reply into "view the draft".
  drafts::prepareReplyDrafts(service_.app().database(), now_, {user.tenantId, user.userId, {}});
  // The stored briefing predates the draft, so it is refreshed. The reply keeps its first place
  // and only its action changes.
  const auto first = expect(200, "POST", "/daily-briefing/refresh", user)["priority_items"][0];
  EXPECT_EQ(first["action"]["type"], "view_draft");
  EXPECT_EQ(first["action"]["draft_id"], first["draft_id"]);
  EXPECT_EQ(expect(200, "GET", "/drafts/" + first["draft_id"].get<std::string>(), user)["incoming_email_id"],
            idOf(user, "overdue"));
}

TEST_F(Briefing, WaitingMailStartsAtTheThresholdAndEndsWithANewerMessageOrAnAnswer) {
  // Sara writes again three hours ago in the thread she began 60 hours ago. Her older mail is then
  // no longer the one waiting, and the newer one is far below the threshold.
  auto followUp = demoMessage({"follow-up", "Re: Spørgsmål om tilbuddet", "Har du set min mail?", "Sara Berg",
                               "sara@berg.dk", 3},
                              now_);
  followUp.in_reply_to = "<thread-start@test>";
  // The owner's own mail, sent 30 hours ago in reply to Tom's 70-hour-old question, which settles
  // that question however old it is.
  auto answer = demoMessage({"answer", "Re: Spørgsmål om tilbuddet", "Hej Tom, det gør jeg i morgen.\n\nAnna",
                             kMailOwner.name, kMailOwner.email, 30, "sent", true},
                            now_);
  answer.to = {{"Tom Berg", "tom@berg.dk"}};
  answer.in_reply_to = "<answered@test>";
  std::vector<demo::DemoMessage> messages;
  // The follow-up and the answer need their reply headers set by hand, so the whole batch is
  // assembled here and imported in one go with importFor().
  for (const auto& waiting : {question("under", "Lene Holm", "lene@bageriet.dk", 47),
                           question("over", "Per Hansen", "per@hansen-vvs.dk", 49),
                           question("thread-start", "Sara Berg", "sara@berg.dk", 60),
                           question("answered", "Tom Berg", "tom@berg.dk", 70)}) {
    messages.push_back(demoMessage(waiting, now_));
  }
  messages.push_back(followUp);
  messages.push_back(answer);
  importFor(user_, messages);

  // At 48 hours, 47 is too young, 60 has a newer message, 70 has been answered, and only 49
  // remains.
  EXPECT_EQ(waitingIds(user_), std::vector<std::string>{idOf(user_, "over")});
  const auto waiting = expect(200, "GET", "/morning-ready", user_)["emails"][0];
  EXPECT_NEAR(waiting["hours_waiting"].get<double>(), 49.0, 0.1);
  EXPECT_EQ(waiting["draft_status"], "none");
  EXPECT_EQ(waiting["from_email"], "per@hansen-vvs.dk");

  // The threshold is the user's: at 24 hours the 47-hour mail waits too.
  const auto settings = expect(200, "PUT", "/morning-ready/settings", user_,
                               {{"enabled", true}, {"hours_threshold", 24}, {"auto_generate_priority", "none"},
                                {"pipeline_auto_draft", ""}});
  EXPECT_EQ(settings["pipeline_auto_draft"], "none");
  // Lowering the threshold admits only the 47-hour mail. The thread and the answered question stay
  // out, because their exclusion does not depend on the hours. The younger mail is listed first.
  EXPECT_EQ(waitingIds(user_), (std::vector<std::string>{idOf(user_, "under"), idOf(user_, "over")}));
  // Read back with a separate request, since the answer to the PUT could merely echo what was
  // sent.
  const auto stored = expect(200, "GET", "/morning-ready/settings", user_);
  EXPECT_EQ(stored["enabled"], true);
  EXPECT_EQ(stored["hours_threshold"], 24);
  EXPECT_EQ(stored["auto_generate_priority"], "none");

  // Each body has one wrong value. 0 and 169, an hour more than a week, fall outside the range,
  // and the text "48" is not converted to a number.
  for (const auto& bad : {nlohmann::json{{"hours_threshold", 0}}, nlohmann::json{{"hours_threshold", 169}},
                          nlohmann::json{{"hours_threshold", "48"}}, nlohmann::json{{"enabled", "yes"}},
                          nlohmann::json{{"pipeline_auto_draft", "some"}}}) {
    expect(422, "PUT", "/morning-ready/settings", user_, bad);
  }
  // The refused updates must leave the stored 24 as it was.
  EXPECT_EQ(expect(200, "GET", "/morning-ready/settings", user_)["hours_threshold"], 24);
}

TEST_F(Briefing, HandledMailLeavesTheListAndADismissalCanBeTakenBack) {
  importMessages(user_, {question("first", "Lene Holm", "lene@bageriet.dk", 60),
                         question("second", "Per Hansen", "per@hansen-vvs.dk", 70)});
  const auto first = idOf(user_, "first"), second = idOf(user_, "second");
  // Both mails, 60 and 70 hours old, are past the default threshold; otherwise their later absence
  // would prove nothing.
  ASSERT_EQ(waitingIds(user_).size(), 2u);

  EXPECT_EQ(expect(200, "POST", "/morning-ready/handled", user_,
                   {{"email_ids", {first}}, {"action_type", "handled"}})["marked"], 1);
  EXPECT_EQ(waitingIds(user_), std::vector<std::string>{second});
  EXPECT_EQ(expect(200, "GET", "/morning-ready/handled?action_type=handled", user_)["email_ids"],
            nlohmann::json::array({first}));
  EXPECT_EQ(expect(200, "GET", "/morning-ready", user_)["stats"]["handled_recently"], 1);

  // Hidden from the briefing, back after the undo; the reply assistant is not touched.
  const auto focusIds = [&] {
    // Uses a plain GET, so a mark has to show even though a briefing was already built and nobody
    // asked for a refresh. The account holds nothing but mail, which is why every item can be read
    // for its email_id.
    std::vector<std::string> ids;
    const auto briefing = expect(200, "GET", "/daily-briefing", user_);
    for (const auto& item : briefing["priority_items"]) ids.push_back(item["email_id"]);
    return ids;
  };
  // The handled mail is gone from the briefing too, so this mark works on both lists, unlike the
  // dismissal below.
  EXPECT_EQ(focusIds(), std::vector<std::string>{second});
  expect(200, "POST", "/morning-ready/handled", user_,
         {{"email_ids", {second}}, {"action_type", "dismissed"}, {"action_data", {{"source", "briefing"}}}});
  EXPECT_TRUE(focusIds().empty());
  EXPECT_EQ(waitingIds(user_), std::vector<std::string>{second});
  EXPECT_EQ(expect(200, "GET", "/morning-ready/handled?action_type=dismissed", user_)["email_ids"],
            nlohmann::json::array({second}));
  // The undo names the kind of mark along with the mail. Repeating it below gives 404, as there is
  // no longer a mark to remove.
  expect(200, "DELETE", "/morning-ready/handled/" + second + "?action_type=dismissed", user_);
  EXPECT_EQ(focusIds(), std::vector<std::string>{second});
  expect(404, "DELETE", "/morning-ready/handled/" + second + "?action_type=dismissed", user_);

  // Refused in turn: an empty list, an unknown action, an id that is a number, and action data
  // that is not an object.
  for (const auto& bad : {nlohmann::json{{"email_ids", nlohmann::json::array()}},
                          nlohmann::json{{"email_ids", {first}}, {"action_type", "archived"}},
                          nlohmann::json{{"email_ids", {1}}}, nlohmann::json{{"email_ids", {first}}, {"action_data", "x"}}}) {
    expect(422, "POST", "/morning-ready/handled", user_, bad);
  }

  // Marks older than the week no longer count (signed in again: the old token has expired).
  service_.advanceClock(hours(169));
  const auto login = json(service_.post("/api/auth/login", {{"email", user_.email}, {"password", user_.password}}));
  auto session = user_;
  session.token = login["token"];
  // The dismissal was already taken back, so it is the handled mark on the first mail that has to
  // age out: 169 hours is one more than the week's 168.
  EXPECT_TRUE(expect(200, "GET", "/morning-ready/handled", session)["email_ids"].empty());
}

TEST_F(Briefing, OneAccountNeverSeesNorMarksAnothersMail) {
  importMessages(user_, {question("mine", "Lene Holm", "lene@bageriet.dk", 60)});
  const auto mine = idOf(user_, "mine");
  expect(200, "POST", "/morning-ready/handled", user_, {{"email_ids", {mine}}, {"action_type", "dismissed"}});
  // The owner gets mail, a mark and a task due today, so that the zeros found below for the other
  // account mean separation and not just a lack of data.
  expect(201, "POST", "/tasks", user_, {{"title", "Min opgave"}, {"due_date", today()}});

  const auto other = service_.signUp("Other User");
  EXPECT_TRUE(waitingIds(other).empty());
  const auto briefing = expect(200, "GET", "/daily-briefing", other);
  EXPECT_TRUE(briefing["priority_items"].empty());
  EXPECT_EQ(briefing["stats"]["emails_waiting"], 0);
  EXPECT_EQ(briefing["stats"]["tasks_due_today"], 0);
  EXPECT_EQ(expect(200, "GET", "/daily-overview", other)["unread_count"], 0);
  // Marking someone else's mail is no error: the request succeeds and reports that nothing was
  // marked. Removing a mark that is not one's own gives 404 instead.
  EXPECT_EQ(expect(200, "POST", "/morning-ready/handled", other, {{"email_ids", {mine}}})["marked"], 0);
  expect(404, "DELETE", "/morning-ready/handled/" + mine, other);
  EXPECT_TRUE(expect(200, "GET", "/morning-ready/handled", other)["email_ids"].empty());
  expect(200, "PUT", "/morning-ready/settings", other, {{"hours_threshold", 12}});

  // The owner's mark and settings are untouched.
  EXPECT_EQ(expect(200, "GET", "/morning-ready/handled?action_type=dismissed", user_)["email_ids"],
            nlohmann::json::array({mine}));
  // The owner never saved settings, so 48 is the default. The other account's 12 was chosen to
  // differ from it and would show here if settings were shared.
  EXPECT_EQ(expect(200, "GET", "/morning-ready/settings", user_)["hours_threshold"], 48);
}

TEST_F(Briefing, TheOverviewCoversTheAskedDaysAndRefusesBadOnes) {
  importMessages(user_, {question("today", "Lene Holm", "lene@bageriet.dk", 1),
                         question("last-week", "Per Hansen", "per@hansen-vvs.dk", 24 * 5)});
  const auto day = expect(200, "GET", "/daily-overview?date=" + today(), user_);
  // Both ends belong to the range, so today(-6) to today is seven days, and mail from five days
  // ago falls inside.
  const auto week = expect(200, "GET", "/daily-overview?start_date=" + today(-6) + "&end_date=" + today(), user_);
  // At most one, not exactly one: within the first hour after midnight, mail that is an hour old
  // belongs to yesterday.
  EXPECT_LE(day["unread_count"].get<int>(), 1);
  EXPECT_EQ(week["unread_count"], 2);
  EXPECT_EQ(week["important_count"], 2);
  EXPECT_EQ(week["important_emails"][0]["reason"], "Awaits your reply");
  EXPECT_EQ(week["action_items"].size(), 2u);
  // In turn: a day February does not have, a word, an end before its start, a range reaching 40
  // days back, and a start without an end.
  for (const auto& bad : std::vector<std::string>{"date=2026-02-30", "date=today", "start_date=" + today() + "&end_date=" + today(-1),
                          "start_date=" + today(-40) + "&end_date=" + today(), "start_date=" + today()}) {
    expect(422, "GET", "/daily-overview?" + bad, user_);
  }
}

}  // namespace
}  // namespace norva::testing
