// One user can neither read nor disconnect another user's connection, and disconnecting with
// deletion removes only the disconnecting user's mail.
#include <gtest/gtest.h>

#include <chrono>

#include "TestService.h"
#include "db/Database.h"
#include "demo/mailbox_generator.h"
#include "mail/MailImport.h"
#include "oauth_consent_client.h"

namespace norva::testing {
namespace {

const auto kNow = std::chrono::system_clock::from_time_t(1741686000);

// A few days of mail straight into the store, as a sync would leave it.
void importSomeMail(TestService& service, const Session& session) {
  auto month = demo::generateDemoMailbox({"Test User", session.email, "Test ApS"}, 3, kNow);
  month.resize(25);
  mail::importMailbox(service.app().database(), kNow, {session.tenantId, session.userId, "outlook", session.email},
                      month);
}

std::int64_t storedEmails(TestService& service, const Session& session) {
  return service.app().database().read([&](Connection& connection) {
    auto row = connection.query("SELECT COUNT(*) FROM emails WHERE user_id = ?");
    row.bind(session.userId).step();
    return row.integer(0);
  });
}

std::string disconnectPath(const Session& owner, const std::string& extra = "") {
  return "/api/oauth/disconnect?tenant_id=" + owner.tenantId + "&integration_type=outlook&user_id=" + owner.userId +
         extra;
}

TEST(IntegrationAccess, OneUserCannotReadOrDisconnectAnothersConnection) {
  TestService service;
  const auto alice = service.signUp("Alice");
  const auto bob = service.signUp("Bob");
  connectMailbox(service, alice);

  // Bob naming Alice's account is refused, whatever he asks.
  EXPECT_EQ(service.remove(disconnectPath(alice), bob.headers())->status, 403);
  EXPECT_EQ(service.remove(disconnectPath(alice, "&delete_emails_and_tasks=true"), bob.headers())->status, 403);
  EXPECT_EQ(service.get("/api/oauth/outlook/status?tenant_id=" + alice.tenantId + "&user_id=" + alice.userId,
                        bob.headers())
                ->status,
            403);
  // In his own name he sees no connection and has none to disconnect or follow.
  EXPECT_TRUE(json(service.get("/api/integrations", bob.headers()))["connected"].empty());
  EXPECT_EQ(service.remove(disconnectPath(bob), bob.headers())->status, 404);
  EXPECT_EQ(service.get("/api/integrations/outlook/sync-progress", bob.headers())->status, 404);
  EXPECT_EQ(startFullSync(service, bob, "outlook")->status, 404);

  EXPECT_TRUE(json(service.get("/api/oauth/outlook/status", alice.headers()))["connected"]);
  const auto list = json(service.get("/api/integrations", alice.headers()));
  ASSERT_EQ(list["connected"].size(), 1u);
  EXPECT_EQ(list["connected"][0]["email"], alice.email);
}

TEST(IntegrationAccess, DisconnectKeepsOrDeletesOnlyTheCallersMail) {
  TestService service;
  const auto alice = service.signUp("Alice");
  const auto bob = service.signUp("Bob");
  for (const auto* session : {&alice, &bob}) {
    connectMailbox(service, *session);
    importSomeMail(service, *session);
  }
  ASSERT_EQ(storedEmails(service, alice), 25);

  // Without deletion the mail stays; the connection is gone.
  ASSERT_EQ(service.remove(disconnectPath(alice), alice.headers())->status, 200);
  EXPECT_EQ(storedEmails(service, alice), 25);
  EXPECT_FALSE(json(service.get("/api/oauth/outlook/status", alice.headers()))["connected"]);
  EXPECT_EQ(service.remove(disconnectPath(alice), alice.headers())->status, 404) << "already disconnected";

  // With deletion, Alice's mail goes and Bob's stays.
  connectMailbox(service, alice);
  const auto deleted = service.remove(disconnectPath(alice, "&delete_emails_and_tasks=true"), alice.headers());
  ASSERT_EQ(deleted->status, 200);
  EXPECT_EQ(json(deleted)["emails_deleted"], 25);
  EXPECT_EQ(storedEmails(service, alice), 0);
  EXPECT_EQ(storedEmails(service, bob), 25);
  EXPECT_TRUE(json(service.get("/api/oauth/outlook/status", bob.headers()))["connected"]);

  // A later connection and import bring the mail back.
  connectMailbox(service, alice);
  importSomeMail(service, alice);
  EXPECT_EQ(storedEmails(service, alice), 25);
}

TEST(IntegrationAccess, DisconnectNeedsAKnownType) {
  TestService service;
  const auto alice = service.signUp();
  connectMailbox(service, alice);
  EXPECT_EQ(service.remove("/api/oauth/disconnect?tenant_id=" + alice.tenantId, alice.headers())->status, 422);
  EXPECT_EQ(service.remove("/api/oauth/disconnect?integration_type=slack", alice.headers())->status, 404);
  EXPECT_TRUE(json(service.get("/api/oauth/outlook/status", alice.headers()))["connected"]);
}

}  // namespace
}  // namespace norva::testing
