#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <regex>
#include <thread>

#include "TestService.h"
#include "calendar/CalendarTime.h"
#include "core/Time.h"
#include "db/Database.h"
#include "integrations/IntegrationStore.h"

namespace norva::testing {
namespace {

std::string formEncoded(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    body += (body.empty() ? "" : "&") + name + "=";
    for (const unsigned char c : value) {
      if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
        body += static_cast<char>(c);
      } else {
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        body += escaped;
      }
    }
  }
  return body;
}

// The path of a booking address ("http://127.0.0.1:1234/book/anna-x1y2z3/intro" → "/book/anna-x1y2z3/intro").
std::string pathOf(const std::string& url) { return url.substr(url.find("/book/")); }

// Every slot the page offers, as the radio values carry them.
std::vector<std::string> offeredSlots(const std::string& page) {
  static const std::regex slot("name=\"start\" id=\"slot-\\d+\" value=\"([0-9TZ:-]+)\"");
  std::vector<std::string> slots;
  for (std::sregex_iterator it(page.begin(), page.end(), slot), end; it != end; ++it) slots.push_back((*it)[1]);
  return slots;
}

// Nonces differ per answer; the rest of two pages may be compared.
std::string withoutNonces(std::string page) { return std::regex_replace(page, std::regex("nonce=\"[^\"]*\""), ""); }

class BookingPageTest : public ::testing::Test {
 protected:
  BookingPageTest() {
    service_.app().database().transaction([&](Connection& connection) {
      integrations::IntegrationStore::connect(connection, {owner_.tenantId, owner_.userId, "outlook"}, owner_.email,
                                              std::chrono::system_clock::now());
    });
  }

  nlohmann::json createLink(const nlohmann::json& fields) {
    const auto result = service_.post("/api/booking-links", fields, owner_.headers());
    EXPECT_EQ(result->status, 201) << result->body;
    return json(result);
  }
  httplib::Result page(const std::string& path, const httplib::Headers& headers = {}) {
    return service_.client().Get(path, headers);
  }
  httplib::Result book(httplib::Client& client, const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& fields, const std::string& origin = "") {
    httplib::Headers headers;
    headers.emplace("Origin", origin.empty() ? service_.app().settings().publicUrl : origin);
    return client.Post(path, headers, formEncoded(fields), "application/x-www-form-urlencoded");
  }
  httplib::Result book(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields,
                       const std::string& origin = "") {
    return book(service_.client(), path, fields, origin);
  }

  TestService service_;
  Session owner_ = service_.signUp("Anna Jensen");
};

TEST_F(BookingPageTest, TheLinkAddressIsTheOwnersBookingNameAndTheSlug) {
  const auto link = createLink({{"name", "Intro"}, {"slug", "Mit Møde Nu"}, {"duration_minutes", 45}});
  const auto url = link["booking_url"].get<std::string>();
  EXPECT_EQ(url.rfind(service_.app().settings().publicUrl + "/book/anna-jensen-", 0), 0u) << url;
  EXPECT_TRUE(std::regex_match(pathOf(url), std::regex("/book/anna-jensen-[a-z0-9]{6}/mit-moede-nu"))) << url;
  // The same slug again gets a random tail, not a refusal.
  const auto again = createLink({{"name", "Intro 2"}, {"slug", "mit-moede-nu"}});
  EXPECT_NE(again["slug"], link["slug"]);
  EXPECT_EQ(json(service_.get("/api/booking-links", owner_.headers())).size(), 2u);
  for (const auto& bad : {nlohmann::json{{"name", "x"}, {"slug", "!!!"}}, nlohmann::json{{"name", " "}, {"slug", "x"}},
                          nlohmann::json{{"name", "x"}, {"slug", "x"}, {"duration_minutes", 0}}}) {
    EXPECT_EQ(service_.post("/api/booking-links", bad, owner_.headers())->status, 422) << bad.dump();
  }
}

TEST_F(BookingPageTest, ThePageOffersFreeTimesOnlyAndRevealsNoTitles) {
  const auto link = createLink({{"name", "Intro"}, {"slug", "intro"}, {"description", "Kort snak"}});
  const auto path = pathOf(link["booking_url"]);
  auto shown = page(path + "?tz=Europe/Copenhagen");
  ASSERT_EQ(shown->status, 200);
  const auto before = offeredSlots(shown->body);
  ASSERT_GT(before.size(), 10u);
  EXPECT_NE(shown->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
  EXPECT_EQ(shown->get_header_value("Cache-Control"), "no-store");

  // A private meeting over the third offered slot takes it (and its neighbours, by the buffer)
  // off the page without showing what it is.
  const auto taken = *calendar::parseTimestamp(before[2]);
  const auto created = service_.post("/api/calendar/events",
                                     {{"title", "Hemmeligt møde med advokaten"},
                                      {"location", "Advokatfirmaet Lund"},
                                      {"start", formatIsoTime(taken)},
                                      {"end", formatIsoTime(taken + std::chrono::minutes(30))}},
                                     owner_.headers());
  ASSERT_EQ(created->status, 201);
  shown = page(path + "?tz=Europe/Copenhagen");
  const auto after = offeredSlots(shown->body);
  EXPECT_EQ(std::count(after.begin(), after.end(), before[2]), 0);
  EXPECT_EQ(std::count(after.begin(), after.end(), before[1]), 0) << "the buffer before the meeting";
  EXPECT_EQ(shown->body.find("Hemmeligt"), std::string::npos);
  EXPECT_EQ(shown->body.find("Advokat"), std::string::npos);
  EXPECT_NE(shown->body.find("Kort snak"), std::string::npos);
}

TEST_F(BookingPageTest, UnknownAndInactiveLinksAnswerTheSameNotFoundPage) {
  const auto active = createLink({{"name", "Intro"}, {"slug", "intro"}});
  const auto inactive = createLink({{"name", "Gammel"}, {"slug", "gammel"}, {"is_active", false}});
  const auto owner = pathOf(active["booking_url"]).substr(6, pathOf(active["booking_url"]).find('/', 6) - 6);
  const std::vector<std::string> paths = {pathOf(inactive["booking_url"]), "/book/" + owner + "/findes-ikke",
                                          "/book/anna-jensen/intro", "/book/" + owner};
  std::string first;
  for (const auto& path : paths) {
    const auto result = page(path);
    EXPECT_EQ(result->status, 404) << path;
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=utf-8") << path;
    if (first.empty()) first = withoutNonces(result->body);
    EXPECT_EQ(withoutNonces(result->body), first) << path;
    EXPECT_EQ(book(path, {{"name", "x"}})->status, 404) << path;
  }
  EXPECT_EQ(first.find("Gammel"), std::string::npos);
  // The page lives at the root only; the API has no such address.
  EXPECT_EQ(page("/api" + pathOf(active["booking_url"]))->status, 404);
  EXPECT_EQ(page(pathOf(active["booking_url"]))->status, 200);
}

TEST_F(BookingPageTest, ABookingLandsInTheOwnersCalendarAndStats) {
  const auto link = createLink({{"name", "Rådgivning"}, {"slug", "raad"}, {"duration_minutes", 60}, {"location", "Kontoret"}});
  const auto path = pathOf(link["booking_url"]);
  const auto slot = offeredSlots(page(path + "?tz=America/New_York")->body).at(0);
  const auto result = book(path, {{"start", slot}, {"name", "Lene Holm"}, {"email", "Lene@Bageriet.dk"},
                                  {"note", "Om vores webshop"}, {"tz", "America/New_York"}});
  ASSERT_EQ(result->status, 200) << result->body;
  EXPECT_NE(result->body.find("Lene Holm"), std::string::npos);
  EXPECT_NE(result->body.find("America/New_York"), std::string::npos);

  const auto bookings = json(service_.get("/api/booking-links/" + link["id"].get<std::string>() + "/bookings?status=confirmed",
                                          owner_.headers()));
  ASSERT_EQ(bookings.size(), 1u);
  EXPECT_EQ(bookings[0]["scheduled_start"], slot);
  EXPECT_EQ(bookings[0]["guest_email"], "lene@bageriet.dk");
  EXPECT_EQ(bookings[0]["status"], "confirmed");

  const auto start = *calendar::parseTimestamp(slot);
  const auto events = json(service_.get("/api/calendar/events?start=" + formatIsoTime(start - std::chrono::hours(1)) +
                                            "&end=" + formatIsoTime(start + std::chrono::hours(2)),
                                        owner_.headers()));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["end"], formatIsoTime(start + std::chrono::hours(1)));
  EXPECT_EQ(events[0]["attendees"], nlohmann::json({"lene@bageriet.dk"}));
  EXPECT_EQ(events[0]["location"], "Kontoret");

  // A second booked meeting moved onto the first one's start is refused, and nothing changes.
  const auto second = offeredSlots(page(path)->body).at(3);
  ASSERT_EQ(book(path, {{"start", second}, {"name", "Ole"}, {"email", "ole@x.dk"}})->status, 200);
  const auto secondEvent = json(service_.get("/api/calendar/events?start=" + second + "&end=" +
                                                 formatIsoTime(*calendar::parseTimestamp(second) + std::chrono::minutes(1)),
                                             owner_.headers()))[0];
  const auto clash = service_.client().Put("/api/calendar/events/" + secondEvent["id"].get<std::string>(), owner_.headers(),
                                           nlohmann::json{{"start", slot}, {"end", formatIsoTime(start + std::chrono::hours(1))}}.dump(),
                                           "application/json");
  EXPECT_EQ(clash->status, 409) << clash->body;
  ASSERT_EQ(service_.remove("/api/calendar/events/" + secondEvent["id"].get<std::string>(), owner_.headers())->status, 204);

  const auto stats = json(service_.get("/api/calendar/stats", owner_.headers()));
  EXPECT_EQ(stats["booking_links_count"], 1);
  EXPECT_EQ(stats["total_bookings"], 1);
  // The slot is gone from the page; deleting the meeting in the calendar frees it again.
  EXPECT_EQ(offeredSlots(page(path)->body).front() == slot, false);
  ASSERT_EQ(service_.remove("/api/calendar/events/" + events[0]["id"].get<std::string>(), owner_.headers())->status, 204);
  EXPECT_EQ(offeredSlots(page(path)->body).front(), slot);
  EXPECT_EQ(json(service_.get("/api/calendar/stats", owner_.headers()))["total_bookings"], 0);
}

TEST_F(BookingPageTest, ManyVisitorsTakingOneSlotAtOnceMakeExactlyOneBooking) {
  const auto link = createLink({{"name", "Intro"}, {"slug", "intro"}});
  const auto path = pathOf(link["booking_url"]);
  const auto slot = offeredSlots(page(path)->body).at(3);
  // As many as one address may post in a window: all of them get an answer about the slot.
  constexpr int visitors = 10;
  std::atomic<int> ready{0};
  std::vector<int> statuses(visitors, 0);
  std::vector<std::string> bodies(visitors);
  std::vector<std::thread> threads;
  for (int i = 0; i < visitors; ++i) {
    threads.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", service_.port());
      client.set_read_timeout(30);
      ++ready;
      while (ready.load() < visitors) std::this_thread::yield();
      const auto result = book(client, path,
                               {{"start", slot}, {"name", "Gæst " + std::to_string(i)},
                                {"email", "guest" + std::to_string(i) + "@example.com"}});
      statuses[i] = result ? result->status : 0;
      bodies[i] = result ? result->body : "";
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), visitors - 1);
  for (int i = 0; i < visitors; ++i) {
    if (statuses[i] != 409) continue;
    EXPECT_NE(bodies[i].find("Tiden er desværre lige blevet taget"), std::string::npos);
    const auto fresh = offeredSlots(bodies[i]);
    EXPECT_FALSE(fresh.empty());
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), slot), 0) << "the taken slot is not offered again";
  }
  EXPECT_EQ(json(service_.get("/api/booking-links/" + link["id"].get<std::string>() + "/bookings", owner_.headers())).size(), 1u);
  const auto start = *calendar::parseTimestamp(slot);
  EXPECT_EQ(json(service_.get("/api/calendar/events?start=" + slot + "&end=" + formatIsoTime(start + std::chrono::minutes(30)),
                              owner_.headers()))
                .size(),
            1u);
}

TEST_F(BookingPageTest, HostileInputIsEscapedAndBadInputKeepsWhatWasTyped) {
  const auto link = createLink({{"name", "Intro <b>x</b>"}, {"slug", "intro"}});
  const auto path = pathOf(link["booking_url"]);
  const auto shown = page(path);
  EXPECT_EQ(shown->body.find("<b>x</b>"), std::string::npos);
  EXPECT_NE(shown->body.find("Intro &lt;b&gt;x&lt;/b&gt;"), std::string::npos);
  const auto slot = offeredSlots(shown->body).at(0);
  const std::string hostileName = "<script>alert(1)</script>\" onmouseover=\"x";
  const std::string hostileNote = "</textarea><img src=x onerror=alert(2)>";

  // Refused for the address: the page comes back with the typed values, escaped.
  const auto refused = book(path, {{"start", slot}, {"name", hostileName}, {"email", "not-an-address"}, {"note", hostileNote}});
  EXPECT_EQ(refused->status, 422);
  EXPECT_NE(refused->body.find("Skriv en gyldig e-mailadresse."), std::string::npos);
  EXPECT_NE(refused->body.find("aria-invalid=\"true\""), std::string::npos);
  for (const auto* raw : {"<script>alert(1)", "\" onmouseover=\"x", "</textarea><img"}) {
    EXPECT_EQ(refused->body.find(raw), std::string::npos) << raw;
  }
  EXPECT_NE(refused->body.find("&lt;script&gt;alert(1)&lt;/script&gt;&quot; onmouseover=&quot;x"), std::string::npos);
  EXPECT_NE(refused->body.find("&lt;/textarea&gt;&lt;img src=x onerror=alert(2)&gt;"), std::string::npos);
  EXPECT_NE(refused->body.find("value=\"" + slot + "\" checked"), std::string::npos) << "the chosen time stays chosen";

  // Accepted: the confirmation escapes it too; the owner's list holds it as typed.
  const auto done = book(path, {{"start", slot}, {"name", hostileName}, {"email", "x@example.com"}, {"note", hostileNote}});
  ASSERT_EQ(done->status, 200) << done->body;
  EXPECT_EQ(done->body.find("<script>alert"), std::string::npos);
  const auto bookings = json(service_.get("/api/booking-links/" + link["id"].get<std::string>() + "/bookings", owner_.headers()));
  EXPECT_EQ(bookings[0]["guest_name"], hostileName);

  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> fields;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no name", {{"start", slot}, {"email", "a@b.dk"}}, "Skriv dit navn."},
      {"long name", {{"start", slot}, {"name", std::string(101, 'a')}, {"email", "a@b.dk"}}, "Navnet må højst være 100 tegn."},
      {"control character", {{"start", slot}, {"name", "a\x01"}, {"email", "a@b.dk"}}, "Navnet indeholder tegn"},
      {"long note", {{"start", slot}, {"name", "a"}, {"email", "a@b.dk"}, {"note", std::string(1001, 'n')}},
       "Beskeden må højst være 1000 tegn."},
      {"no time", {{"name", "a"}, {"email", "a@b.dk"}}, "Vælg en tid."},
      {"a time that is not offered", {{"start", "2020-01-01T09:00:00Z"}, {"name", "a"}, {"email", "a@b.dk"}},
       "Tiden er desværre lige blevet taget"},
  };
  for (const auto& test : cases) {
    const auto result = book(path, test.fields);
    EXPECT_TRUE(result->status == 422 || result->status == 409) << test.name << " " << result->status;
    EXPECT_NE(result->body.find(test.message), std::string::npos) << test.name;
  }
}

TEST_F(BookingPageTest, PostsFromOtherSitesAndOversizedFormsAreRefused) {
  const auto link = createLink({{"name", "Intro"}, {"slug", "intro"}});
  const auto path = pathOf(link["booking_url"]);
  const auto slot = offeredSlots(page(path)->body).at(0);
  const std::vector<std::pair<std::string, std::string>> fields = {{"start", slot}, {"name", "a"}, {"email", "a@b.dk"}};
  EXPECT_EQ(book(path, fields, "https://evil.example")->status, 403);
  EXPECT_EQ(book(path, fields, "null")->status, 403);
  EXPECT_EQ(book(path, {{"start", slot}, {"name", "a"}, {"email", "a@b.dk"}, {"note", std::string(9000, 'x')}})->status, 413);
  EXPECT_TRUE(json(service_.get("/api/booking-links/" + link["id"].get<std::string>() + "/bookings", owner_.headers())).empty());
  EXPECT_EQ(book(path, fields)->status, 200);
}

TEST_F(BookingPageTest, ThePageSpeaksTheLinksOrTheBrowsersLanguage) {
  const auto automatic = pathOf(createLink({{"name", "Intro"}, {"slug", "intro"}})["booking_url"]);
  const auto danish = pathOf(createLink({{"name", "Intro"}, {"slug", "dansk"}, {"language", "da"}})["booking_url"]);
  struct Case {
    std::string path;
    const char* acceptLanguage;
    const char* expected;
  };
  for (const auto& test : std::vector<Case>{{automatic, "en-GB,en;q=0.9", "Choose a time"},
                                            {automatic, "da-DK,da;q=0.9,en;q=0.8", "Vælg en tid"},
                                            {automatic, "", "Vælg en tid"},
                                            {danish, "en-US", "Vælg en tid"}}) {
    const auto result = page(test.path, {{"Accept-Language", test.acceptLanguage}});
    EXPECT_NE(result->body.find(test.expected), std::string::npos) << test.path << " " << test.acceptLanguage;
  }
  EXPECT_NE(page("/book/nobody/nothing", {{"Accept-Language", "en"}})->body.find("Page not found"), std::string::npos);
}

TEST_F(BookingPageTest, OneAddressMayPostOnlyTenTimesInTenMinutes) {
  const auto link = createLink({{"name", "Intro"}, {"slug", "intro"}});
  const auto path = pathOf(link["booking_url"]);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(book(path, {{"name", ""}})->status, 422);
  const auto refused = book(path, {{"name", ""}});
  EXPECT_EQ(refused->status, 429);
  EXPECT_FALSE(refused->get_header_value("Retry-After").empty());
  EXPECT_EQ(page(path)->status, 200) << "looking stays possible";
  service_.advanceClock(std::chrono::minutes(11));
  EXPECT_EQ(book(path, {{"name", ""}})->status, 422);
}

}  // namespace
}  // namespace norva::testing
