// The organisation reads the sidebar and the organisation screen make, over real HTTP.
#include <gtest/gtest.h>

#include <chrono>

#include "TestService.h"
#include "db/Connection.h"
#include "organization/OrganizationStore.h"

namespace norva {
namespace {

using testing::Session;
using testing::TestService;

Identity identityOf(const Session& session) { return {session.tenantId, session.userId, ""}; }

class OrganizationRoutesTest : public ::testing::Test {
 protected:
  // Organisations are made by the organisation screen's own calls; here straight in the store.
  std::string createOrganization(const Session& owner, const std::string& name,
                                 const nlohmann::json& settings = nlohmann::json::object()) {
    return service_.app().database().transaction([&](Connection& connection) {
      return OrganizationStore::create(connection, identityOf(owner), name, settings,
                                       std::chrono::system_clock::now());
    });
  }

  // Each member joins a minute after the one before.
  void join(const std::string& organizationId, const Session& member, const std::string& role) {
    joinedMinutesLater_ += 1;
    service_.app().database().transaction([&](Connection& connection) {
      OrganizationStore::addMember(connection, organizationId, identityOf(member), role,
                                   std::chrono::system_clock::now() + std::chrono::minutes(joinedMinutesLater_));
    });
  }

  TestService service_;
  int joinedMinutesLater_ = 0;
};

TEST_F(OrganizationRoutesTest, UserWithoutOrganizationGetsNotFoundFromBothCalls) {
  const auto solo = service_.signUp("Solo");
  for (const char* path : {"/api/organizations/me", "/api/organizations/me/members"}) {
    const auto result = service_.get(path, solo.headers());
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 404) << path;
    EXPECT_EQ(testing::json(result).at("detail"), "You are not part of an organization") << path;
  }
}

TEST_F(OrganizationRoutesTest, EveryMemberSeesTheOrganizationWithTheirOwnRole) {
  const auto owner = service_.signUp("Ida Holm");
  const auto member = service_.signUp("Bo Berg");
  const auto id = createOrganization(owner, "Holm & Berg", {{"sharing", {{"faq", true}}}});
  join(id, member, "member");

  const auto forOwner = testing::json(service_.get("/api/organizations/me", owner.headers()));
  EXPECT_EQ(forOwner.at("id"), id);
  EXPECT_EQ(forOwner.at("name"), "Holm & Berg");
  EXPECT_EQ(forOwner.at("settings"), (nlohmann::json{{"sharing", {{"faq", true}}}}));
  EXPECT_EQ(forOwner.at("role"), "owner");
  EXPECT_EQ(testing::json(service_.get("/api/organizations/me", member.headers())).at("role"), "member");
}

TEST_F(OrganizationRoutesTest, MembersListTheOwnerFirstWithTheFieldsTheScreensRead) {
  const auto owner = service_.signUp("Ida Holm");
  const auto admin = service_.signUp("Al Admin");
  const auto member = service_.signUp("Bo Berg");
  const auto id = createOrganization(owner, "Holm & Berg");
  join(id, member, "member");
  join(id, admin, "admin");

  const auto members = testing::json(service_.get("/api/organizations/me/members", member.headers()));
  ASSERT_EQ(members.size(), 3u);
  std::vector<std::string> roles;
  for (const auto& entry : members) roles.push_back(entry.at("role"));
  EXPECT_EQ(roles, (std::vector<std::string>{"owner", "admin", "member"}));
  const auto& first = members.at(0);
  EXPECT_EQ(first.at("user_id"), owner.userId);
  EXPECT_EQ(first.at("id"), owner.userId);
  EXPECT_EQ(first.at("tenant_id"), owner.tenantId);
  EXPECT_EQ(first.at("name"), "Ida Holm");
  EXPECT_EQ(first.at("tenant_name"), "Ida Holm ApS");
  EXPECT_EQ(first.at("user_email"), owner.email);
  EXPECT_TRUE(first.at("avatar_url").is_null());
  EXPECT_FALSE(first.at("joined_at").get<std::string>().empty());
}

TEST_F(OrganizationRoutesTest, AUserNeverSeesAnotherOrganization) {
  const auto first = service_.signUp("First");
  const auto second = service_.signUp("Second");
  const auto outsider = service_.signUp("Outsider");
  createOrganization(first, "First Org");
  createOrganization(second, "Second Org");

  const auto members = testing::json(service_.get("/api/organizations/me/members", second.headers()));
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members.at(0).at("user_id"), second.userId);
  EXPECT_EQ(testing::json(service_.get("/api/organizations/me", second.headers())).at("name"), "Second Org");
  EXPECT_EQ(service_.get("/api/organizations/me", outsider.headers())->status, 404);
}

TEST_F(OrganizationRoutesTest, DamagedSettingsReadAsEmptySettings) {
  const auto owner = service_.signUp("Owner");
  const auto id = createOrganization(owner, "Org");
  service_.app().database().transaction([&](Connection& connection) {
    connection.query("UPDATE organizations SET settings = '{not json' WHERE id = ?").bind(id).run();
  });
  const auto organization = testing::json(service_.get("/api/organizations/me", owner.headers()));
  EXPECT_EQ(organization.at("settings"), nlohmann::json::object());
}

TEST_F(OrganizationRoutesTest, ADeletedAccountLeavesTheOrganization) {
  const auto owner = service_.signUp("Owner");
  const auto member = service_.signUp("Leaving");
  join(createOrganization(owner, "Org"), member, "member");
  ASSERT_EQ(service_.remove("/api/auth/profile", member.headers())->status, 204);

  const auto members = testing::json(service_.get("/api/organizations/me/members", owner.headers()));
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members.at(0).at("user_id"), owner.userId);
}

TEST_F(OrganizationRoutesTest, CallsWithoutASessionAreRefused) {
  EXPECT_EQ(service_.get("/api/organizations/me")->status, 401);
  EXPECT_EQ(service_.get("/api/organizations/me/members")->status, 401);
}

}  // namespace
}  // namespace norva
