// The notification center and the push-notification switches.
#include <gtest/gtest.h>

#include "TestService.h"
#include "notifications/NotificationStore.h"

namespace norva::testing {
namespace {

class Notifications : public ::testing::Test {
 protected:
  // `count` notifications, one second apart, the last one newest.
  void raise(int count) {
    service_.app().database().transaction([&](Connection& connection) {
      for (int index = 1; index <= count; ++index) {
        NotificationStore::create(connection, user_.tenantId, user_.userId,
                                  {"new_deal", "Deal " + std::to_string(index), "body", {{"deal_id", "d" + std::to_string(index)}}},
                                  start_ + std::chrono::seconds(index));
      }
    });
  }

  TestService service_;
  Session user_ = service_.signUp();
  TimePoint start_ = std::chrono::system_clock::now();
};

TEST_F(Notifications, PagesComeNewestFirstWithTheUnreadCount) {
  raise(25);
  const auto first = json(service_.get("/api/auth/notifications?page=1&page_size=20", user_.headers()));
  ASSERT_EQ(first["notifications"].size(), 20u);
  EXPECT_EQ(first["unread_count"], 25);
  EXPECT_EQ(first["notifications"][0]["title"], "Deal 25");
  const auto& item = first["notifications"][0];
  EXPECT_EQ(item["notification_type"], "new_deal");
  EXPECT_EQ(item["data"]["deal_id"], "d25");
  EXPECT_EQ(item["is_read"], false);
  EXPECT_TRUE(item["read_at"].is_null());

  const auto second = json(service_.get("/api/auth/notifications?page=2&page_size=20", user_.headers()));
  ASSERT_EQ(second["notifications"].size(), 5u);
  EXPECT_EQ(second["notifications"][4]["title"], "Deal 1");

  for (const char* query : {"?page=0", "?page=x", "?page_size=1000", "?page_size=-1"}) {
    EXPECT_EQ(service_.get(std::string("/api/auth/notifications") + query, user_.headers())->status, 422) << query;
  }
}

TEST_F(Notifications, MarkingReadLowersTheCountOnceAndMarkAllClearsIt) {
  raise(3);
  const auto list = json(service_.get("/api/auth/notifications", user_.headers()));
  const std::string id = list["notifications"][1]["id"];
  const auto marked = service_.patch("/api/auth/notifications/" + id + "/read", nlohmann::json::object(), user_.headers());
  ASSERT_EQ(marked->status, 200);
  EXPECT_EQ(json(marked)["is_read"], true);
  const std::string readAt = json(marked)["read_at"];
  EXPECT_EQ(json(service_.get("/api/auth/notifications/unread-count", user_.headers())),
            (nlohmann::json{{"count", 2}, {"unread_count", 2}}));

  // Marking again keeps the first read time and the count.
  service_.advanceClock(std::chrono::seconds(90));
  EXPECT_EQ(json(service_.patch("/api/auth/notifications/" + id + "/read", nlohmann::json::object(), user_.headers()))["read_at"], readAt);
  EXPECT_EQ(json(service_.get("/api/auth/notifications/unread-count", user_.headers()))["count"], 2);

  EXPECT_EQ(service_.patch("/api/auth/notifications/no-such-id/read", nlohmann::json::object(), user_.headers())->status, 404);

  const auto all = json(service_.post("/api/auth/notifications/mark-all-read", nlohmann::json::object(), user_.headers()));
  EXPECT_EQ(all["updated"], 2);
  EXPECT_EQ(json(service_.get("/api/auth/notifications/unread-count", user_.headers()))["count"], 0);
}

TEST_F(Notifications, PushPreferencesDefaultOnAndChangeOneSwitchAtATime) {
  const auto defaults = json(service_.get("/api/auth/push-notifications/preferences", user_.headers()));
  EXPECT_EQ(defaults, (nlohmann::json{{"morning_ready_enabled", true}, {"new_deals_enabled", true},
                                      {"deal_alerts_enabled", true},   {"hot_leads_enabled", true},
                                      {"quiet_hours_start", nullptr},  {"quiet_hours_end", nullptr}}));
  service_.patch("/api/auth/push-notifications/preferences", {{"new_deals_enabled", false}}, user_.headers());
  const auto updated = json(service_.patch("/api/auth/push-notifications/preferences",
                                           {{"hot_leads_enabled", false}, {"quiet_hours_start", "22:00"}}, user_.headers()));
  EXPECT_EQ(updated["new_deals_enabled"], false);
  EXPECT_EQ(updated["hot_leads_enabled"], false);
  EXPECT_EQ(updated["morning_ready_enabled"], true);
  EXPECT_EQ(updated["quiet_hours_start"], "22:00");
  EXPECT_EQ(json(service_.get("/api/auth/push-notifications/preferences", user_.headers())), updated);

  for (const auto& bad : {nlohmann::json{{"hot_leads_enabled", "no"}}, nlohmann::json{{"quiet_hours_end", "25:00"}},
                          nlohmann::json{{"quiet_hours_end", "7am"}}}) {
    EXPECT_EQ(service_.patch("/api/auth/push-notifications/preferences", bad, user_.headers())->status, 422) << bad;
  }
}

}  // namespace
}  // namespace norva::testing
