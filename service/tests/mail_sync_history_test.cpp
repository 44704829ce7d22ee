// The sync history's newest entry, the shared hidden flag of the sync banner and card, and the
// demo start-up sync that fills both.
#include <gtest/gtest.h>

#include "db/Database.h"
#include "mail/DemoMailbox.h"
#include "mail_fixture.h"
#include "app/DemoAccount.h"
#include "sync_history/SyncHistoryStore.h"

namespace norva::testing {
namespace {

class SyncHistory : public MailTest {
 protected:
  void record(const Session& session, const SyncRecord& sync) {
    service_.app().database().transaction([&](Connection& connection) {
      SyncHistoryStore::record(connection, session.tenantId, session.userId, sync, std::chrono::system_clock::now());
    });
  }

  int put(const std::string& query, const Session& session) {
    return service_.client().Put("/api/integrations/sync-widget-state" + query, session.headers(), "", "text/plain")->status;
  }
};

TEST_F(SyncHistory, TheNewestEntryIsAnsweredWithOnlyTheFieldsItKnows) {
  EXPECT_TRUE(get("/integrations/sync-history/latest", user_).is_null()) << "none before the first sync";

  SyncRecord first;
  first.provider = "outlook";
  first.startedAt = now_ - std::chrono::hours(2);
  first.completedAt = now_ - std::chrono::hours(1);
  first.emailsAnalyzed = 10;
  record(user_, first);

  SyncRecord second = first;
  second.integrationEmail = "anna@nordlys-studio.dk";
  second.emailsAnalyzed = 250;
  second.emailsCreatedNew = 0;
  second.customersFound = 4;
  second.toneProfileCreated = true;
  second.toneProfileId = "tone-1";
  second.industryCategoryDetected = "web_design";
  record(user_, second);

  const auto latest = get("/integrations/sync-history/latest", user_);
  EXPECT_EQ(latest["sync_status"], "completed");
  EXPECT_EQ(latest["integration_email"], "anna@nordlys-studio.dk");
  EXPECT_EQ(latest["emails_analyzed"], 250);
  EXPECT_EQ(latest["emails_created_new"], 0) << "a known zero is sent, not left out";
  EXPECT_EQ(latest["customers_found"], 4);
  EXPECT_EQ(latest["tone_profile_created"], true);
  EXPECT_EQ(latest["tone_profile_id"], "tone-1");
  EXPECT_EQ(latest["industry_category_detected"], "web_design");
  for (const char* absent : {"customers_created_new", "deals_created_new", "tasks_created_new",
                             "industry_category_current", "industry_category_previous"}) {
    EXPECT_FALSE(latest.contains(absent)) << absent;
  }

  auto other = service_.signUp();
  EXPECT_TRUE(get("/integrations/sync-history/latest", other).is_null());
}

TEST_F(SyncHistory, TheWidgetStartsVisibleAndStaysHiddenPerUser) {
  EXPECT_EQ(get("/integrations/sync-widget-state", user_), (nlohmann::json{{"is_hidden", false}}));
  EXPECT_EQ(put("?is_hidden=true", user_), 200);
  EXPECT_EQ(put("?is_hidden=true", user_), 200);
  EXPECT_EQ(get("/integrations/sync-widget-state", user_)["is_hidden"], true);
  auto other = service_.signUp();
  EXPECT_EQ(get("/integrations/sync-widget-state", other)["is_hidden"], false);
  EXPECT_EQ(put("?is_hidden=false", user_), 200);
  EXPECT_EQ(get("/integrations/sync-widget-state", user_)["is_hidden"], false);
  for (const char* query : {"", "?is_hidden=", "?is_hidden=yes", "?is_hidden=1"}) {
    EXPECT_EQ(put(query, user_), 422) << query;
  }
}

TEST_F(SyncHistory, TheDemoStartUpConnectsTheMailboxSyncsOnceAndRecordsThatSync) {
  auto& context = service_.app().context();
  const DemoAccount account{user_.tenantId, user_.userId, true};
  const auto first = ensureDemoMailbox(context, account);
  EXPECT_TRUE(first.connectedNow);
  EXPECT_GT(first.emails, 200);
  const auto latest = get("/integrations/sync-history/latest", user_);
  EXPECT_EQ(latest["emails_analyzed"], first.emails);
  EXPECT_EQ(latest["integration_email"], user_.email);
  // The inbox's gate: a connected mailbox whose last sync finished.
  const auto integrations = get("/integrations", user_);
  ASSERT_EQ(integrations["connected"].size(), 1u);
  EXPECT_EQ(integrations["connected"][0]["integration_type"], "outlook");
  EXPECT_EQ(integrations["connected"][0]["metadata"]["sync_status"], "completed");
  EXPECT_FALSE(get("/emails?page=1&limit=20&folder=inbox", user_).empty());

  const auto again = ensureDemoMailbox(context, account);
  EXPECT_FALSE(again.connectedNow);
  EXPECT_EQ(again.emails, first.emails);
  EXPECT_EQ(get("/integrations/sync-history/latest", user_)["id"], latest["id"]) << "a restart adds no entry";

  // A fresh sign-up still starts without a mailbox.
  const auto fresh = service_.signUp();
  EXPECT_TRUE(get("/integrations", fresh)["connected"].empty());
}

}  // namespace
}  // namespace norva::testing
