// One tenant can never read or change another's rows, whatever ids or headers it sends.
#include <gtest/gtest.h>

#include "TestService.h"
#include "notifications/NotificationStore.h"

namespace norva::testing {
namespace {

TEST(TenantIsolation, UserOfOneTenantCannotReachAnotherTenantsAccount) {
  TestService service;
  const auto alice = service.signUp("Alice");
  const auto bob = service.signUp("Bob");
  const auto bobsNotification = service.app().database().transaction([&](Connection& connection) {
    return NotificationStore::create(connection, bob.tenantId, bob.userId,
                                     {"hot_lead", "Bob's lead", "private", {}}, std::chrono::system_clock::now());
  });

  // Alice's token with Bob's ids in the headers is refused outright.
  struct Case {
    httplib::Headers headers;
  };
  const Case mismatched[] = {
      {{{"Authorization", "Bearer " + alice.token}, {"X-Tenant-ID", bob.tenantId}, {"X-User-ID", alice.userId}}},
      {{{"Authorization", "Bearer " + alice.token}, {"X-Tenant-ID", alice.tenantId}, {"X-User-ID", bob.userId}}},
      {{{"Authorization", "Bearer " + alice.token}, {"X-Tenant-ID", bob.tenantId}, {"X-User-ID", bob.userId}}},
  };
  for (const auto& each : mismatched) {
    for (const char* path : {"/api/auth/profile", "/api/auth/tenant", "/api/auth/notifications"}) {
      const auto result = service.get(path, each.headers);
      EXPECT_EQ(result->status, 403) << path;
    }
    EXPECT_EQ(service.patch("/api/auth/tenant", {{"industry_category", "legal"}}, each.headers)->status, 403);
    EXPECT_EQ(service.remove("/api/auth/profile", each.headers)->status, 403);
  }

  // With her own headers she sees and changes only her own rows.
  EXPECT_EQ(json(service.get("/api/auth/profile", alice.headers()))["email"], alice.email);
  EXPECT_EQ(json(service.get("/api/auth/tenant", alice.headers()))["id"], alice.tenantId);
  EXPECT_EQ(json(service.get("/api/auth/notifications", alice.headers()))["notifications"].size(), 0u);
  EXPECT_EQ(json(service.get("/api/auth/notifications/unread-count", alice.headers()))["count"], 0);
  const auto markBobs = service.patch("/api/auth/notifications/" + bobsNotification + "/read", nlohmann::json::object(),
                                      alice.headers());
  EXPECT_EQ(markBobs->status, 404);
  service.post("/api/auth/notifications/mark-all-read", nlohmann::json::object(), alice.headers());
  service.patch("/api/auth/tenant", {{"industry_category", "legal"}}, alice.headers());
  service.patch("/api/auth/profile", {{"name", "Alice Changed"}}, alice.headers());

  // Bob's account is untouched.
  EXPECT_EQ(json(service.get("/api/auth/notifications/unread-count", bob.headers()))["count"], 1);
  EXPECT_EQ(json(service.get("/api/auth/tenant", bob.headers()))["industry_category"], "");
  EXPECT_EQ(json(service.get("/api/auth/profile", bob.headers()))["name"], "Bob");
  const auto list = json(service.get("/api/auth/notifications", bob.headers()));
  ASSERT_EQ(list["notifications"].size(), 1u);
  EXPECT_FALSE(list["notifications"][0]["is_read"]);
}

}  // namespace
}  // namespace norva::testing
