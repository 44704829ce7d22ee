// The signed-in user's own account: profile, password, preferences, tenant and deletion.
#include <gtest/gtest.h>

#include "TestService.h"
#include "notifications/NotificationStore.h"

namespace norva::testing {
namespace {

TEST(AccountProfile, PatchChangesOnlyGivenFieldsAndValidatesThem) {
  TestService service;
  const auto user = service.signUp("Bo Nielsen");
  const auto renamed = service.patch("/api/auth/profile", {{"name", "  Bo Holm Nielsen "}}, user.headers());
  ASSERT_EQ(renamed->status, 200) << renamed->body;
  EXPECT_EQ(json(renamed)["name"], "Bo Holm Nielsen");
  EXPECT_EQ(json(renamed)["first_name"], "Bo");
  EXPECT_EQ(json(renamed)["language"], "da");

  const auto english = service.patch("/api/auth/profile", {{"language", "en"}}, user.headers());
  EXPECT_EQ(json(english)["language"], "en");
  EXPECT_EQ(json(english)["name"], "Bo Holm Nielsen");

  struct Case {
    nlohmann::json body;
    const char* detail;
  };
  const Case cases[] = {
      {{{"name", "   "}}, "Name cannot be empty"},
      {{{"name", 3}}, "Field 'name' must be text"},
      {{{"name", std::string(201, 'x')}}, "Name must be at most 200 characters"},
      {{{"language", "fr"}}, "Language must be one of da, en, no, sv, de"},
  };
  for (const auto& each : cases) {
    const auto result = service.patch("/api/auth/profile", each.body, user.headers());
    EXPECT_EQ(result->status, 422) << each.body;
    EXPECT_EQ(json(result)["detail"], each.detail);
  }
  EXPECT_EQ(json(service.get("/api/auth/profile", user.headers()))["name"], "Bo Holm Nielsen");
}

TEST(AccountProfile, ChangePasswordChecksTheCurrentOneAndEndsOtherSessions) {
  TestService service;
  const auto user = service.signUp();
  const auto otherDevice = json(service.post("/api/auth/login", {{"email", user.email}, {"password", user.password}}));

  const auto wrongCurrent = service.post("/api/auth/password",
                                         {{"current_password", "not it"}, {"new_password", "brand new pass"}},
                                         user.headers());
  // 400, not 401: a wrong password is no expired session.
  EXPECT_EQ(wrongCurrent->status, 400);
  EXPECT_EQ(json(wrongCurrent)["detail"], "Current password is incorrect");
  const auto tooShort = service.post("/api/auth/password",
                                     {{"current_password", user.password}, {"new_password", "short"}},
                                     user.headers());
  EXPECT_EQ(tooShort->status, 422);
  EXPECT_EQ(json(tooShort)["detail"], "Password must be at least 8 characters");

  const auto changed = service.post("/api/auth/password",
                                    {{"current_password", user.password}, {"new_password", "brand new pass"}},
                                    user.headers());
  EXPECT_EQ(changed->status, 204);
  // This session goes on, including its refresh token; the other device is signed out.
  EXPECT_EQ(service.get("/api/auth/profile", user.headers())->status, 200);
  EXPECT_EQ(service.post("/api/auth/refresh", {{"refresh_token", user.refreshToken}})->status, 200);
  EXPECT_EQ(service.get("/api/auth/profile", {{"Authorization", "Bearer " + otherDevice["token"].get<std::string>()}})->status, 401);
  EXPECT_EQ(service.post("/api/auth/refresh", {{"refresh_token", otherDevice["refresh_token"]}})->status, 401);

  EXPECT_EQ(service.post("/api/auth/login", {{"email", user.email}, {"password", user.password}})->status, 401);
  EXPECT_EQ(service.post("/api/auth/login", {{"email", user.email}, {"password", "brand new pass"}})->status, 200);
}

TEST(AccountProfile, PreferencesStartAtDefaultsAndKeepWhatWasNotChanged) {
  TestService service;
  const auto user = service.signUp();
  const auto defaults = json(service.get("/api/auth/preferences", user.headers()));
  EXPECT_EQ(defaults["theme_preference"], "system");
  EXPECT_EQ(defaults["dark_mode"], false);
  // No mode until the user picks one, so the UI keeps its own choice.
  EXPECT_TRUE(defaults["app_mode"].is_null());

  service.patch("/api/auth/preferences", {{"theme_preference", "dark"}, {"dark_mode", true}}, user.headers());
  const auto updated = json(service.patch("/api/auth/preferences", {{"app_mode", "email"}}, user.headers()));
  EXPECT_EQ(updated, (nlohmann::json{{"theme_preference", "dark"}, {"dark_mode", true}, {"app_mode", "email"}}));
  EXPECT_EQ(json(service.get("/api/auth/preferences", user.headers())), updated);

  for (const auto& bad : {nlohmann::json{{"theme_preference", "blue"}}, nlohmann::json{{"app_mode", "crm"}},
                          nlohmann::json{{"dark_mode", "yes"}}}) {
    EXPECT_EQ(service.patch("/api/auth/preferences", bad, user.headers())->status, 422) << bad;
  }
  EXPECT_EQ(json(service.get("/api/auth/preferences", user.headers())), updated);
}

TEST(AccountProfile, TenantIndustryIsSetFromTheCatalogueAndCleared) {
  TestService service;
  const auto user = service.signUp();
  const auto initial = json(service.get("/api/auth/tenant", user.headers()));
  EXPECT_EQ(initial["industry_category"], "");
  EXPECT_TRUE(initial["industry_detection_source"].is_null());

  const auto chosen = service.patch("/api/auth/tenant",
                                    {{"industry_category", "plumbing"}, {"industry_detection_source", "manual"}},
                                    user.headers());
  ASSERT_EQ(chosen->status, 200) << chosen->body;
  EXPECT_EQ(json(chosen)["industry_category"], "plumbing");
  EXPECT_EQ(json(chosen)["industry_detection_source"], "manual");

  const auto unknown = service.patch("/api/auth/tenant", {{"industry_category", "wizardry"}}, user.headers());
  EXPECT_EQ(unknown->status, 422);
  EXPECT_EQ(json(unknown)["detail"], "Unknown industry");

  const auto cleared = json(service.patch("/api/auth/tenant", {{"industry_category", ""}}, user.headers()));
  EXPECT_EQ(cleared["industry_category"], "");
  EXPECT_TRUE(cleared["industry_detection_source"].is_null());
}

TEST(AccountProfile, MembersCannotChangeTheTenant) {
  TestService service;
  const auto user = service.signUp();
  service.app().database().transaction([&](Connection& connection) {
    connection.query("UPDATE users SET role = 'member' WHERE id = ?").bind(user.userId).run();
  });
  const auto result = service.patch("/api/auth/tenant", {{"industry_category", "legal"}}, user.headers());
  EXPECT_EQ(result->status, 403);
  EXPECT_EQ(json(service.get("/api/auth/tenant", user.headers()))["industry_category"], "");
}

TEST(AccountProfile, DeletingTheAccountDeletesTheUsersRows) {
  TestService service;
  const auto user = service.signUp();
  const auto neighbour = service.signUp();
  service.patch("/api/auth/preferences", {{"theme_preference", "light"}}, user.headers());
  service.patch("/api/auth/push-notifications/preferences", {{"hot_leads_enabled", false}}, user.headers());
  service.app().database().transaction([&](Connection& connection) {
    for (const auto* owner : {&user, &neighbour}) {
      NotificationStore::create(connection, owner->tenantId, owner->userId, {"new_deal", "Ny aftale", "", {}},
                                std::chrono::system_clock::now());
    }
  });

  EXPECT_EQ(service.remove("/api/auth/profile", user.headers())->status, 204);
  EXPECT_EQ(service.get("/api/auth/profile", user.headers())->status, 401);
  EXPECT_EQ(service.post("/api/auth/refresh", {{"refresh_token", user.refreshToken}})->status, 401);
  EXPECT_EQ(service.post("/api/auth/login", {{"email", user.email}, {"password", user.password}})->status, 401);

  const auto remaining = [&](const std::string& table, const std::string& column, const std::string& id) {
    return service.app().database().read([&](Connection& connection) {
      auto count = connection.query("SELECT COUNT(*) FROM " + table + " WHERE " + column + " = ?");
      count.bind(id).step();
      return count.integer(0);
    });
  };
  for (const char* table : {"users", "access_tokens", "refresh_tokens", "user_preferences",
                            "push_notification_preferences", "notifications"}) {
    const std::string column = std::string(table) == "users" ? "id" : "user_id";
    EXPECT_EQ(remaining(table, column, user.userId), 0) << table;
  }
  EXPECT_EQ(remaining("tenants", "id", user.tenantId), 0);
  // The neighbour keeps everything.
  EXPECT_EQ(remaining("notifications", "user_id", neighbour.userId), 1);
  EXPECT_EQ(service.get("/api/auth/profile", neighbour.headers())->status, 200);
}

}  // namespace
}  // namespace norva::testing
