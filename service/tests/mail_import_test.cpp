// Importing a mailbox into the mail store: classified, threaded, searchable, and idempotent.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>

#include "TestService.h"
#include "db/Database.h"
#include "mail/MailImport.h"

namespace norva::testing {
namespace {

using namespace std::chrono_literals;

const demo::MailboxOwner kOwner{"Anna Jensen", "anna@nordlys-studio.dk", "Nordlys Studio ApS"};
const auto kNow = std::chrono::system_clock::from_time_t(1741686000);

class MailImport : public ::testing::Test {
 protected:
  mail::ImportResult import(const std::vector<demo::DemoMessage>& messages,
                            const mail::ImportProgressCallback& progress = {}) {
    return mail::importMailbox(service_.app().database(), kNow, mailbox_, messages, progress);
  }

  std::int64_t count(const std::string& sql) {
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query(sql);
      row.bind(user_.userId).step();
      return row.integer(0);
    });
  }

  TestService service_;
  Session user_ = service_.signUp();
  mail::MailboxImport mailbox_{user_.tenantId, user_.userId, "outlook", kOwner.email};
  std::vector<demo::DemoMessage> month_ = demo::generateDemoMailbox(kOwner, 7, kNow);
};

TEST_F(MailImport, StoresEveryMessageWithItsLabelsAttachmentsAndSearchRowOnce) {
  std::size_t attachments = 0;
  for (const auto& message : month_) attachments += message.attachments.size();

  const auto first = import(month_);
  EXPECT_EQ(first.analyzed, month_.size());
  EXPECT_EQ(first.created, month_.size());
  EXPECT_EQ(first.attachments, attachments);
  EXPECT_GT(first.sent, 0u);
  EXPECT_GT(first.conversations, 0u);

  const auto stored = static_cast<std::int64_t>(month_.size());
  EXPECT_EQ(count("SELECT COUNT(*) FROM emails WHERE user_id = ?"), stored);
  EXPECT_EQ(count("SELECT COUNT(*) FROM email_attachments WHERE user_id = ?"),
            static_cast<std::int64_t>(attachments));
  EXPECT_EQ(count("SELECT COUNT(*) FROM email_search s JOIN emails e ON e.seq = s.rowid "
                  "WHERE e.user_id = ?"),
            stored);
  EXPECT_EQ(count("SELECT COUNT(*) FROM emails WHERE user_id = ? AND summary = ''"), 0);
  EXPECT_GT(count("SELECT COUNT(*) FROM email_labels WHERE user_id = ? AND label = 'Spam'"), 0);

  // A second sync of the same month changes nothing.
  const auto again = import(month_);
  EXPECT_EQ(again.created, 0u);
  EXPECT_EQ(again.existing, month_.size());
  EXPECT_EQ(again.attachments, 0u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM emails WHERE user_id = ?"), stored);
  EXPECT_EQ(count("SELECT COUNT(*) FROM email_labels l JOIN emails e ON e.seq = l.email_seq "
                  "WHERE e.user_id = ? GROUP BY e.user_id"),
            count("SELECT SUM(json_array_length(labels)) FROM emails WHERE user_id = ?"));
}

TEST_F(MailImport, RepliesShareTheirParentsThreadAndMarkItReplied) {
  import(month_);
  // Every stored answer (In-Reply-To known) sits in the thread of the message it answers.
  EXPECT_EQ(count("SELECT COUNT(*) FROM emails child JOIN emails parent "
                  "ON parent.user_id = child.user_id AND parent.internet_message_id = child.in_reply_to "
                  "WHERE child.user_id = ? AND child.in_reply_to != '' AND parent.thread_id != child.thread_id"),
            0);
  // The owner's answers mark the incoming mail they answer as replied.
  EXPECT_EQ(count("SELECT COUNT(*) FROM emails parent JOIN emails child "
                  "ON parent.user_id = child.user_id AND parent.internet_message_id = child.in_reply_to "
                  "WHERE parent.user_id = ? AND child.direction = 'outgoing' AND parent.direction = 'incoming' "
                  "AND parent.is_replied = 0"),
            0);
  EXPECT_GT(count("SELECT COUNT(*) FROM emails WHERE user_id = ? AND is_replied = 1"), 0);
  // The thread count is the number of stored messages carrying that thread id.
  EXPECT_EQ(count("SELECT COUNT(*) FROM emails e WHERE e.user_id = ? AND e.thread_count != "
                  "(SELECT COUNT(*) FROM emails o WHERE o.user_id = e.user_id AND o.thread_id = e.thread_id)"),
            0);
}

TEST_F(MailImport, ALaterSyncAddsOnlyNewMailAndJoinsItToStoredThreads) {
  // The first sync sees the month as it stood five days ago.
  std::vector<demo::DemoMessage> earlier;
  for (const auto& message : month_) {
    if (message.received_at < kNow - 5 * 24h) earlier.push_back(message);
  }
  ASSERT_LT(earlier.size(), month_.size());
  import(earlier);
  const auto later = import(month_);
  EXPECT_EQ(later.created, month_.size() - earlier.size());
  EXPECT_EQ(later.existing, earlier.size());
  EXPECT_EQ(count("SELECT COUNT(*) FROM emails e WHERE e.user_id = ? AND e.thread_count != "
                  "(SELECT COUNT(*) FROM emails o WHERE o.user_id = e.user_id AND o.thread_id = e.thread_id)"),
            0);
}

TEST_F(MailImport, ReportsEachPhaseInOrderUpToItsTotal) {
  std::vector<mail::ImportProgress> reports;
  import(month_, [&](const mail::ImportProgress& progress) { reports.push_back(progress); });
  ASSERT_FALSE(reports.empty());
  std::map<mail::ImportPhase, std::size_t> last;
  auto phase = mail::ImportPhase::classifying;
  for (const auto& report : reports) {
    EXPECT_GE(report.phase, phase) << "phases go forward";
    phase = report.phase;
    EXPECT_LE(report.done, report.total);
    EXPECT_GE(report.done, last[report.phase]) << mail::phaseName(report.phase);
    last[report.phase] = report.done;
  }
  EXPECT_EQ(last[mail::ImportPhase::classifying], month_.size());
  EXPECT_EQ(last[mail::ImportPhase::storing], month_.size());
  EXPECT_EQ(reports.back().phase, mail::ImportPhase::done);
}

TEST_F(MailImport, TwoAccountsImportingTheSameMailboxKeepSeparateCopies) {
  auto other = service_.signUp();
  import(month_);
  mail::importMailbox(service_.app().database(), kNow, {other.tenantId, other.userId, "outlook", kOwner.email},
                      month_);
  EXPECT_EQ(count("SELECT COUNT(*) FROM emails WHERE user_id = ?"), static_cast<std::int64_t>(month_.size()));
  EXPECT_EQ(count("SELECT COUNT(*) FROM emails mine WHERE mine.user_id = ? AND EXISTS (SELECT 1 FROM "
                  "emails theirs WHERE theirs.thread_id = mine.thread_id AND theirs.user_id != mine.user_id)"),
            0);
}

}  // namespace
}  // namespace norva::testing
