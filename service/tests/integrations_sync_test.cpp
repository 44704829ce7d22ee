// Full sync of a connected mailbox: phases in order, counts that match the mail store, and a
// second sync that adds nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "TestService.h"
#include "db/Database.h"
#include "integrations/FullSync.h"
#include "integrations/IntegrationStore.h"
#include "oauth_consent_client.h"

namespace norva::testing {
namespace {

using namespace std::chrono_literals;
using integrations::SyncPhase;
using integrations::SyncProgress;

// Checks a full sync from two sides: runFullSync called directly with a reporter that keeps the
// reports, and the HTTP routes, where a 202 only says the work has begun and the test polls until
// it ends. Reported counts are compared with the rows in emails, read past the API, so the sync is
// not judged by its own figures. A mailbox must be connected before a sync can start, and progress
// exists only once a sync has been recorded. Each test brings up its own service and user, so no
// mail carries over between tests.
std::int64_t storedEmails(TestService& service, const Session& session) {
  return service.app().database().read([&](Connection& connection) {
    auto row = connection.query("SELECT COUNT(*) FROM emails WHERE user_id = ? AND provider = 'outlook'");
    row.bind(session.userId).step();
    return row.integer(0);
  });
}

// Returns on "failed" as well as "completed", so callers must check the phase themselves. The
// deadline is tested after a fresh poll, and the exception carries the last progress seen, which
// shows where a stuck sync stopped.
nlohmann::json waitForSyncEnd(TestService& service, const Session& session) {
  const auto end = std::chrono::steady_clock::now() + 180s;
  for (;;) {
    const auto progress = json(service.get("/api/integrations/outlook/sync-progress", session.headers()));
    if (progress["phase"] == "completed" || progress["phase"] == "failed") return progress;
    if (std::chrono::steady_clock::now() > end) throw std::runtime_error("sync did not end: " + progress.dump());
    std::this_thread::sleep_for(50ms);
  }
}

// Gives JSON null when Outlook is not connected. Callers hold the result in a non-const variable,
// where indexing null yields more nulls, so a missing entry shows up as failed expectations and
// not as a crash.
nlohmann::json outlookEntry(TestService& service, const Session& session) {
  const auto list = json(service.get("/api/integrations", session.headers()));
  for (const auto& entry : list["connected"]) {
    if (entry["integration_type"] == "outlook") return entry;
  }
  return nullptr;
}

// Copies each report in order of arrival. The vector has no lock: the test reads it only after
// runFullSync has returned.
class RecordingReporter : public integrations::SyncReporter {
 public:
  void report(const SyncProgress& progress) override { reports.push_back(progress); }
  std::vector<SyncProgress> reports;
};

TEST(FullSync, ListsWhatCanBeConnectedBeforeAnythingIs) {
  TestService service;
  const auto session = service.signUp();
  const auto list = json(service.get("/api/integrations", session.headers()));
  EXPECT_TRUE(list["connected"].empty());
  // Must stop the test on a wrong size, since the indexing below on a const array does no bounds
  // check.
  ASSERT_EQ(list["available"].size(), 2u);
  EXPECT_EQ(list["available"][0]["integration_type"], "gmail");
  EXPECT_EQ(list["available"][1]["integration_type"], "outlook");

  // Nothing to sync or follow yet.
  EXPECT_EQ(startFullSync(service, session, "outlook")->status, 404);
  EXPECT_EQ(service.get("/api/integrations/outlook/sync-progress", session.headers())->status, 404);
  EXPECT_EQ(startFullSync(service, session, "slack")->status, 404);
  connectMailbox(service, session);
  // Connecting alone creates no progress record; the route keeps answering 404 until a first sync.
  EXPECT_EQ(service.get("/api/integrations/outlook/sync-progress", session.headers())->status, 404) << "never synced";
}

TEST(FullSync, PassesThroughThePhasesInOrderWithCountsOfTheRealImport) {
  TestService service;
  const auto session = service.signUp("Anna Jensen");
  connectMailbox(service, session);
  RecordingReporter reporter;
  // Called directly because polling every 50 ms could miss a short phase; here no report is lost
  // between two polls.
  integrations::runFullSync(service.app().context(), {session.tenantId, session.userId, "outlook"}, reporter);

  ASSERT_FALSE(reporter.reports.empty());
  std::vector<SyncPhase> phases;
  int percent = 0;
  for (const auto& report : reporter.reports) {
    // Folds repeats into one entry: connecting, syncingEmails, syncingEmails, counting becomes
    // three phases. A phase that came back later would be added again and break the comparison
    // below.
    if (phases.empty() || phases.back() != report.phase) phases.push_back(report.phase);
    EXPECT_GE(report.percent, percent) << "the bar never goes back";
    percent = report.percent;
  }
  EXPECT_EQ(phases, (std::vector<SyncPhase>{SyncPhase::connecting, SyncPhase::syncingEmails, SyncPhase::counting,
                                            SyncPhase::processing, SyncPhase::toneProfile, SyncPhase::completed}));
  const auto& last = reporter.reports.back();
  EXPECT_EQ(last.percent, 100);
  EXPECT_EQ(last.days, 30);
  // Keeps the equalities below from passing on an empty import, where 0 would equal 0.
  EXPECT_GT(last.emailsFound, 200);
  EXPECT_EQ(last.emailsFound, storedEmails(service, session));
  EXPECT_EQ(last.emailsAnalyzed, last.emailsFound);
  EXPECT_GT(last.customersFound, 0);
  EXPECT_LT(last.customersFound, last.emailsFound);
}

TEST(FullSync, RunsInTheBackgroundAndASecondSyncAddsNothing) {
  TestService service;
  const auto session = service.signUp("Anna Jensen");
  connectMailbox(service, session);

  const auto started = startFullSync(service, session, "outlook");
  ASSERT_EQ(started->status, 202) << started->body;
  const auto first = waitForSyncEnd(service, session);
  ASSERT_EQ(first["phase"], "completed") << first.dump();
  // Read only after the sync has ended. This count is the yardstick for the rest of the test, the
  // second sync included.
  const auto stored = storedEmails(service, session);
  EXPECT_EQ(first["emails_found"], stored);
  EXPECT_EQ(first["progress_percent"], 100);

  auto entry = outlookEntry(service, session);
  EXPECT_EQ(entry["metadata"]["sync_status"], "completed");
  EXPECT_EQ(entry["metadata"]["emails_analyzed"], stored);
  // The user had no mail before, so on a first sync everything analyzed is also new.
  EXPECT_EQ(entry["metadata"]["emails_created_new"], stored);
  EXPECT_FALSE(entry["last_sync_at"].is_null());
  EXPECT_EQ(entry["email"], session.email);
  const auto latest = json(service.get("/api/integrations/sync-history/latest", session.headers()));
  EXPECT_EQ(latest["sync_status"], "completed");
  EXPECT_EQ(latest["emails_analyzed"], stored);
  EXPECT_EQ(latest["emails_created_new"], stored);
  EXPECT_EQ(latest["integration_email"], session.email);

  ASSERT_EQ(startFullSync(service, session, "outlook")->status, 202);
  const auto second = waitForSyncEnd(service, session);
  ASSERT_EQ(second["phase"], "completed");
  EXPECT_EQ(storedEmails(service, session), stored);
  entry = outlookEntry(service, session);
  // The first run left its full count in this field, so the zero also shows that the entry now
  // describes the second run. The analyzed count stays at the full number, because known mail is
  // still gone through.
  EXPECT_EQ(entry["metadata"]["emails_created_new"], 0);
  EXPECT_EQ(entry["metadata"]["emails_analyzed"], stored);
  EXPECT_EQ(json(service.get("/api/integrations/sync-history/latest", session.headers()))["emails_created_new"], 0);
}

TEST(FullSync, ASyncCutOffByARestartIsReportedAsInterrupted) {
  TestService service;
  const auto session = service.signUp();
  connectMailbox(service, session);
  // Writes the start record without running any sync, which is the state a stopped service leaves
  // behind. Both routes must then report a failure.
  service.app().database().transaction([&](Connection& connection) {
    integrations::IntegrationStore::recordSyncStarted(connection, {session.tenantId, session.userId, "outlook"},
                                                      std::chrono::system_clock::now());
  });
  const auto progress = json(service.get("/api/integrations/outlook/sync-progress", session.headers()));
  EXPECT_EQ(progress["phase"], "failed");
  EXPECT_EQ(progress["error"], "Synkroniseringen blev afbrudt. Start den igen.") << "Danish without X-Language";
  // The error text is chosen for each request: the one stored record answers in Danish, German and
  // English, depending on the header.
  auto german = session.headers();
  german.emplace("X-Language", "de");
  EXPECT_EQ(json(service.get("/api/integrations/outlook/sync-progress", german))["error"],
            "Die Synchronisierung wurde unterbrochen. Starten Sie sie erneut.");
  auto english = session.headers();
  english.emplace("X-Language", "en");
  const auto entry = json(service.get("/api/integrations", english))["connected"][0];
  EXPECT_EQ(entry["metadata"]["sync_status"], "failed") << "not left as syncing forever";
  EXPECT_EQ(entry["metadata"]["sync_error"], "The sync was interrupted. Start it again.");
}

}  // namespace
}  // namespace norva::testing
