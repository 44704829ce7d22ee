#include <gtest/gtest.h>

#include "calendar/DemoCalendar.h"
#include "calendar/IcsEvents.h"
#include "core/Time.h"
#include "db/Database.h"
#include "integrations/IntegrationStore.h"
#include "mail_fixture.h"

namespace norva::testing {
namespace {

class DemoCalendarTest : public MailTest {};

TEST_F(DemoCalendarTest, TheMeetingsTheDemoMailTalksAboutAreInTheCalendarOnce) {
  importDemo(user_);
  service_.app().database().transaction([&](Connection& connection) {
    integrations::IntegrationStore::connect(connection, {user_.tenantId, user_.userId, "outlook"}, kMailOwner.email, now_);
  });
  calendar::ensureDemoCalendar(service_.app().context(), user_.tenantId, user_.userId);

  const auto invitations = service_.app().database().read([&](Connection& connection) {
    auto files = connection.query(
        "SELECT a.content FROM email_attachments a JOIN emails e ON e.seq = a.email_seq WHERE e.user_id = ? AND "
        "a.content_type LIKE 'text/calendar%'");
    files.bind(user_.userId);
    std::vector<calendar::IcsEvent> events;
    while (files.step()) {
      for (auto& event : calendar::readIcsEvents(files.text(0))) events.push_back(event);
    }
    return events;
  });
  ASSERT_GE(invitations.size(), 3u) << "the demo mail sends invitations";

  const auto from = formatIsoTime(now_ - std::chrono::days(60));
  const auto to = formatIsoTime(now_ + std::chrono::days(60));
  const auto events = get("/calendar/events?start=" + from + "&end=" + to, user_);
  for (const auto& invitation : invitations) {
    const auto matching = std::count_if(events.begin(), events.end(), [&](const nlohmann::json& event) {
      return event["start"] == formatIsoTime(invitation.start) && event["title"] == invitation.summary;
    });
    EXPECT_GE(matching, 1) << invitation.summary << " " << formatIsoTime(invitation.start);
  }
  // A working month around today, and the booked meetings of the demo links.
  EXPECT_GT(events.size(), invitations.size() + 30);
  EXPECT_EQ(get("/booking-links", user_).size(), 2u);
  EXPECT_GE(get("/calendar/stats", user_)["total_bookings"].get<int>(), 2);

  // A second start adds nothing.
  calendar::ensureDemoCalendar(service_.app().context(), user_.tenantId, user_.userId);
  EXPECT_EQ(get("/calendar/events?start=" + from + "&end=" + to, user_).size(), events.size());
}

}  // namespace
}  // namespace norva::testing
