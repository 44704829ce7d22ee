/*
 * Mails that propose a meeting, in plain words or with a calendar invitation attached, are
 * imported and their suggested bookings read back over HTTP. The suggestions are then accepted or
 * rejected, and the calendar and the suggestion list are checked for the result. The tests name
 * mails by provider id, which the fixture turns into the service's own id for the URLs, so a mail
 * must be imported before its suggestions are asked for. Expected times are worked out from the
 * fixture's clock, because the mails speak of "tomorrow" and not of a date.
 */
#include <gtest/gtest.h>

#include "calendar/CalendarTime.h"
#include "core/Time.h"
#include "core/UserTimeZone.h"
#include "db/Database.h"
#include "demo/mailbox_attachments.h"
#include "integrations/IntegrationStore.h"
#include "mail_fixture.h"

namespace norva::testing {
namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;

class SuggestedBookingsTest : public MailTest {
 protected:
  // Runs anew for each test: the user gets an Outlook connection under the mail owner's address
  // before any mail is imported.
  SuggestedBookingsTest() {
    service_.app().database().transaction([&](Connection& connection) {
      integrations::IntegrationStore::connect(connection, {user_.tenantId, user_.userId, "outlook"}, kMailOwner.email, now_);
    });
  }

  // Reads the database directly, not through the API, so the id is found whoever is asking. The
  // access test needs that to build a URL for someone else's mail.
  std::string emailId(const std::string& providerId) {
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query("SELECT id FROM emails WHERE provider_message_id = ?");
      row.bind(providerId).step();
      return row.text(0);
    });
  }
  nlohmann::json suggestions(const std::string& providerId, const Session& session) {
    return get("/emails/" + emailId(providerId) + "/suggested-bookings", session)["suggested_bookings"];
  }

  // 10:00 on the day after the message arrived, in the user's (Danish) time.
  std::string tomorrowAtTen(int hoursAgo) const {
    // "Tomorrow" counts from the day the mail arrived in local time. A mail received at 23:30 UTC
    // on 15 January arrived on the 16th in Copenhagen, so the answer is 10:00 on the 17th, which
    // is 09:00 UTC. hoursAgo must match the age of the imported mail, or the two could fall on
    // either side of midnight.
    const auto zone = *UserTimeZone::named("Europe/Copenhagen");
    const auto received = now_ - hours(hoursAgo);
    return formatIsoTime(zone.at(CivilDate(std::chrono::sys_days(zone.dateOf(received)) + days(1)), hours(10)));
  }
};

TEST_F(SuggestedBookingsTest, AMessageProposingAMeetingBecomesASuggestionThatAcceptsIntoTheCalendar) {
  // The first mail offers two times. The third, "i overmorgen kl. 9", stands in the quoted older
  // mail and must not count. The second mail names a day on which an invoice falls due, which is a
  // date but no meeting.
  importMessages(user_, {{"m-meet", "SV: Statusmøde",
                          "Hej Anna\n\nKan vi mødes i morgen kl. 10 eller i morgen kl. 14.30? Vi tager den på Teams, "
                          "en halv time er nok.\n\nMvh Lene\n\n"
                          "Den 3. mar. 2025 kl. 10.14 skrev Anna Jensen <anna@nordlys-studio.dk>:\n"
                          "> Kan du i overmorgen kl. 9?"},
                         {"m-plain", "Faktura", "Hej Anna\n\nHer er fakturaen. Den forfalder 14. marts.\n\nMvh Lene"}});
  const auto found = suggestions("m-meet", user_);
  ASSERT_EQ(found.size(), 2u) << found.dump();
  // The title is the subject without its reply prefix "SV:".
  EXPECT_EQ(found[0]["title"], "Statusmøde");
  EXPECT_EQ(found[0]["start_time"], tomorrowAtTen(1));
  // The length comes from "en halv time" in the body, so the end is 30 minutes after the start.
  EXPECT_EQ(*calendar::parseTimestamp(found[0]["end_time"].get<std::string>()) -
                *calendar::parseTimestamp(found[0]["start_time"].get<std::string>()),
            minutes(30));
  EXPECT_EQ(found[0]["location"], "Microsoft Teams");
  // Only the sender is listed; the user is left out.
  EXPECT_EQ(found[0]["attendees"], nlohmann::json({"lene@bageriet.dk"}));
  EXPECT_TRUE(suggestions("m-plain", user_).empty());
  // The whole answer is compared, ids included. They must stay the same between reads, because
  // accept and reject are called with an id from an earlier one.
  EXPECT_EQ(suggestions("m-meet", user_), found) << "the same answer every time";

  const auto accepted = service_.post("/api/bookings/" + found[0]["id"].get<std::string>() + "/accept",
                                      nlohmann::json::object(), user_.headers());
  ASSERT_EQ(accepted->status, 200) << accepted->body;
  const auto start = *calendar::parseTimestamp(found[0]["start_time"].get<std::string>());
  // The window reaches one hour to each side of 10:00. The other proposal, at 14:30, lies outside
  // it, so the single event found is the accepted one.
  const auto events = get("/calendar/events?start=" + formatIsoTime(start - hours(1)) + "&end=" + formatIsoTime(start + hours(1)), user_);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["title"], "Statusmøde");
  EXPECT_EQ(events[0]["start"], found[0]["start_time"]);
  EXPECT_EQ(events[0]["location"], "Microsoft Teams");

  // Decided once: accepting again is a conflict, and neither it nor the rejected one comes back.
  EXPECT_EQ(status("POST", "/bookings/" + found[0]["id"].get<std::string>() + "/accept", user_), 409);
  EXPECT_EQ(status("POST", "/bookings/" + found[1]["id"].get<std::string>() + "/reject", user_), 200);
  // One is accepted and the other rejected, so nothing is left to decide and the list is empty.
  EXPECT_TRUE(suggestions("m-meet", user_).empty());
}

TEST_F(SuggestedBookingsTest, AnInvitationGivesItsExactTimeAndTitle) {
  // Whole minutes, because the calendar format carries no fractions of a second and the start is
  // compared exactly below.
  const auto start = std::chrono::floor<minutes>(now_) + days(3);
  // The body gives no day or hour, so the times can come only from the attached invitation.
  auto message = demoMessage({"m-invite", "Invitation: Kvartalsmøde", "Jeg har sendt en invitation. Passer det?"}, now_);
  message.attachments.push_back(demo::mailbox::calendarInvite("uid-1@test", "Kvartalsmøde", start, 45,
                                                              {"Lene Holm", "lene@bageriet.dk"},
                                                              {kMailOwner.name, kMailOwner.email}, "Bageriet"));
  importFor(user_, {message});
  const auto found = suggestions("m-invite", user_);
  ASSERT_EQ(found.size(), 1u) << found.dump();
  EXPECT_EQ(found[0]["title"], "Kvartalsmøde");
  EXPECT_EQ(found[0]["start_time"], formatIsoTime(start));
  // The end follows from the 45 minutes in the invitation.
  EXPECT_EQ(found[0]["end_time"], formatIsoTime(start + minutes(45)));
  EXPECT_EQ(found[0]["location"], "Bageriet");
  EXPECT_EQ(found[0]["attendees"], nlohmann::json({"lene@bageriet.dk"})) << "the user is no attendee of their own";
}

TEST_F(SuggestedBookingsTest, OnlyTheOwnerSeesAndDecidesTheSuggestions) {
  importMessages(user_, {{"m-meet", "Møde", "Kan vi mødes i morgen kl. 10?"}});
  const auto found = suggestions("m-meet", user_);
  ASSERT_EQ(found.size(), 1u);
  const auto other = service_.signUp("Other Person");
  // Someone else's mail or booking answers 404, the same as the made-up id below, so the answer
  // does not tell whether it exists.
  EXPECT_EQ(status("GET", "/emails/" + emailId("m-meet") + "/suggested-bookings", other), 404);
  EXPECT_EQ(status("POST", "/bookings/" + found[0]["id"].get<std::string>() + "/accept", other), 404);
  EXPECT_EQ(status("POST", "/bookings/" + found[0]["id"].get<std::string>() + "/reject", other), 404);
  EXPECT_EQ(status("POST", "/bookings/no-such-id/accept", user_), 404);
  // The refused calls changed nothing: the owner still has the suggestion to decide on.
  EXPECT_EQ(suggestions("m-meet", user_).size(), 1u);
}

}  // namespace
}  // namespace norva::testing
