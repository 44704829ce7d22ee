/*
 * Runs a full sync of one connected mailbox, with messages that come from the demo mailbox
 * generator. sync checks the integration, generates and imports the messages, prepares reply
 * drafts, counts customers and stores the result, reporting its progress along the way. The
 * SyncProgress belongs to runFullSync, so a failure report still carries the percent and counts
 * reached. The database work is spread over several transactions, which is why the integration is
 * looked up again before the result is stored.
 */
#include "integrations/FullSync.h"

#include <chrono>
#include <string>
#include <thread>

#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "core/Time.h"
#include "db/Database.h"
#include "demo/mailbox_generator.h"
#include "drafts/PreparedDrafts.h"
#include "integrations/SyncSummary.h"
#include "mail/MailImport.h"
#include "sync_history/SyncHistoryStore.h"

namespace norva::integrations {

namespace {

// Fewer sent mails than this say too little about how the user writes.
constexpr std::int64_t minimumSentForToneProfile = 30;

// Carries a syncError text that may be shown as it is. runFullSync tells it apart by type from
// other exceptions, whose text it replaces.
class SyncFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The same user always gets the same mailbox, so a later sync finds the messages it stored.
std::uint64_t mailboxSeed(const std::string& userId) {
  // 16 hex digits are 64 bits, exactly what the seed holds; one digit more could make stoull throw
  // out_of_range.
  return std::stoull(sha256Hex(userId).substr(0, 16), nullptr, 16);
}

demo::MailboxOwner mailboxOwner(Connection& connection, const IntegrationKey& key,
                                const std::string& mailboxEmail) {
  auto row = connection.query(
      "SELECT users.name, tenants.name FROM users JOIN tenants ON tenants.id = users.tenant_id "
      "WHERE users.id = ? AND users.tenant_id = ?");
  // The query asks for user and tenant together, so a user id under another tenant finds no row
  // and counts as a missing account.
  if (!row.bind(key.userId).bind(key.tenantId).step()) {
    throw SyncFailed(syncError::accountGone);
  }
  std::string company = row.text(1);
  // A tenant without a name borrows the user's: "Anna" becomes "Anna ApS".
  if (company.empty()) company = row.text(0) + " ApS";
  return {row.text(0), mailboxEmail, company};
}

// The entry the sync status banner and the dashboard's card report from.
SyncRecord historyEntry(const IntegrationKey& key, const std::string& mailboxEmail, TimePoint startedAt,
                        TimePoint completedAt, const SyncSummary& summary) {
  SyncRecord record;
  record.provider = key.type;
  record.integrationEmail = mailboxEmail;
  record.startedAt = startedAt;
  record.completedAt = completedAt;
  record.emailsAnalyzed = summary.emailsAnalyzed;
  record.emailsCreatedNew = summary.emailsCreatedNew;
  record.customersFound = summary.customersFound;
  record.dealsFound = summary.dealsFound;
  record.tasksExtracted = summary.tasksExtracted;
  record.toneProfileCreated = summary.toneProfileCreated;
  record.insufficientEmailsForToneProfile = summary.insufficientEmailsForToneProfile;
  return record;
}

std::int64_t customersIn(Connection& connection, const IntegrationKey& key) {
  auto row = connection.query(
      "SELECT COUNT(DISTINCT lower(emails.from_email)) FROM emails JOIN email_labels "
      "ON email_labels.email_seq = emails.seq WHERE emails.user_id = ? AND emails.tenant_id = ? "
      "AND emails.provider = ? AND emails.direction = 'incoming' AND email_labels.label = 'Customer'");
  // COUNT yields a row even when nothing matches, so the result of step needs no test.
  row.bind(key.userId).bind(key.tenantId).bind(key.type).step();
  return row.integer(0);
}

// Each import step's share of the bar, between the fetch and the writing style.
int importPercent(const mail::ImportProgress& step) {
  // An empty step counts as complete, which also avoids dividing by zero.
  const double done = step.total == 0 ? 1.0 : static_cast<double>(step.done) / static_cast<double>(step.total);
  // Each range starts where the one before it ends: 20 to 70, 70 to 88, 88 to 92. With 30 of 60
  // mails classified the bar is at 20 + 25 = 45; with 1 of 4 stored it is at 70 + 4 = 74, as the
  // cast drops the fraction of 4.5.
  switch (step.phase) {
    case mail::ImportPhase::classifying:
      return 20 + static_cast<int>(50 * done);
    case mail::ImportPhase::storing:
      return 70 + static_cast<int>(18 * done);
    case mail::ImportPhase::threading:
      return 88 + static_cast<int>(4 * done);
    case mail::ImportPhase::done:
      return 92;
  }
  return 92;
}

SyncStep importStep(const mail::ImportProgress& step) {
  // Sent along only while classifying and storing; the other steps are reported without numbers.
  const std::vector<std::pair<std::string, std::int64_t>> counted{
      {"done", static_cast<std::int64_t>(step.done)}, {"total", static_cast<std::int64_t>(step.total)}};
  switch (step.phase) {
    case mail::ImportPhase::classifying:
      return {syncStep::classifying, counted};
    case mail::ImportPhase::storing:
      return {syncStep::saving, counted};
    case mail::ImportPhase::threading:
      return {syncStep::grouping, {}};
    case mail::ImportPhase::done:
      return {syncStep::imported, {}};
  }
  return {};
}

void sync(ServiceContext& context, const IntegrationKey& key, SyncReporter& reporter,
          SyncProgress& progress) {
  const auto pause = std::chrono::milliseconds(context.settings.syncStepDelayMilliseconds);
  const auto advance = [&](SyncPhase phase, int percent, SyncStep step) {
    // Compared before percent is overwritten. Each call is reported, but only one that moves the
    // bar waits, so many small import steps within the same percent do not add up to a long delay.
    const bool moved = percent != progress.percent;
    progress.phase = phase;
    progress.percent = percent;
    progress.step = std::move(step);
    reporter.report(progress);
    if (moved && pause.count() > 0) std::this_thread::sleep_for(pause);
  };

  advance(SyncPhase::connecting, 2, {syncStep::connecting, {}});
  // This one time serves as the start of the sync, the reference for the generated mailbox, the
  // time of the import and the start in the history entry.
  const auto now = context.clock();
  const auto owner = context.database.transaction([&](Connection& connection) {
    // The integration may have been removed before the sync got to run; nothing is generated or
    // imported then.
    const auto integration = IntegrationStore::find(connection, key);
    if (!integration) throw SyncFailed(syncError::mailboxDisconnected);
    IntegrationStore::recordSyncStarted(connection, key, now);
    return mailboxOwner(connection, key, integration->email);
  });

  progress.days = fullSyncDays;
  advance(SyncPhase::syncingEmails, 5, {syncStep::fetching, {{"days", fullSyncDays}}});
  const auto messages = demo::generateDemoMailbox(owner, mailboxSeed(key.userId), now);
  progress.emailsFound = static_cast<std::int64_t>(messages.size());
  advance(SyncPhase::syncingEmails, 15, {syncStep::fetched, {{"count", progress.emailsFound}}});

  // Only for the progress display. Whether there is enough sent mail for a tone profile is decided
  // further down, from the import's own count.
  std::int64_t sent = 0;
  for (const auto& message : messages) sent += message.direction == "outgoing" ? 1 : 0;
  advance(SyncPhase::counting, 18, {syncStep::counted, {{"count", progress.emailsFound}, {"sent", sent}}});

  advance(SyncPhase::processing, 20, {syncStep::classifying, {}});
  const auto imported = mail::importMailbox(
      context.database, now, {key.tenantId, key.userId, key.type, owner.email}, messages,
      [&](const mail::ImportProgress& step) {
        // Lets the count rise while mails are classified; the import's final figure replaces it
        // afterwards.
        if (step.phase == mail::ImportPhase::classifying) progress.emailsAnalyzed = static_cast<std::int64_t>(step.done);
        advance(SyncPhase::processing, importPercent(step), importStep(step));
      });
  progress.emailsAnalyzed = static_cast<std::int64_t>(imported.analyzed);
  drafts::prepareReplyDrafts(context.database, now, {key.tenantId, key.userId, {}});
  // Reads the labels back from the database, so it has to follow the import that stores the mails.
  progress.customersFound =
      context.database.read([&](Connection& connection) { return customersIn(connection, key); });
  advance(SyncPhase::processing, 92, {syncStep::imported, {}});

  // No writing-style service runs here yet; the result says whether there was enough to learn from.
  advance(SyncPhase::toneProfile, 95, {syncStep::readingSent, {}});
  SyncSummary summary;
  summary.emailsAnalyzed = static_cast<std::int64_t>(imported.analyzed);
  summary.emailsCreatedNew = static_cast<std::int64_t>(imported.created);
  summary.customersFound = progress.customersFound;
  summary.sentEmails = static_cast<std::int64_t>(imported.sent);
  // 29 sent mails are too few, 30 are enough.
  summary.insufficientEmailsForToneProfile = summary.sentEmails < minimumSentForToneProfile;

  const auto finished = context.clock();
  context.database.transaction([&](Connection& connection) {
    // No transaction spans the import, so the user may have disconnected while it ran. Throwing
    // here skips both the completion mark and the history entry.
    if (!IntegrationStore::find(connection, key)) throw SyncCancelled();  // disconnected meanwhile
    // Shares a transaction with the history entry, so neither is stored without the other.
    // Completion is reported only after this transaction, once the result can be read.
    IntegrationStore::recordSyncCompleted(connection, key, finished, summaryJson(summary));
    SyncHistoryStore::record(connection, key.tenantId, key.userId,
                             historyEntry(key, owner.email, now, finished, summary), finished);
  });
  advance(SyncPhase::completed, 100, {});
}

}  // namespace

void runFullSync(ServiceContext& context, const IntegrationKey& key, SyncReporter& reporter) {
  SyncProgress progress;
  try {
    sync(context, key, reporter, progress);
  } catch (const SyncCancelled&) {
    // A cancelled sync is not a failure: nothing is recorded or reported here, and the caller gets
    // the exception.
    throw;
  } catch (const std::exception& error) {
    // Only a SyncFailed text reaches the user. Any other exception, such as one from the database,
    // is shown as the general syncError::failed.
    const bool known = dynamic_cast<const SyncFailed*>(&error) != nullptr;
    progress.phase = SyncPhase::failed;
    progress.error = known ? error.what() : syncError::failed;
    // Stored before it is reported, so whoever reacts to the report finds the failure in the
    // database.
    context.database.transaction(
        [&](Connection& connection) { IntegrationStore::recordSyncFailed(connection, key, progress.error); });
    reporter.report(progress);
  }
}

}  // namespace norva::integrations
