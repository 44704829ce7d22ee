#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "demo/mailbox_generator.h"

namespace norva::demo {
namespace {

using std::chrono::hours;
using Clock = std::chrono::system_clock;

const MailboxOwner kOwner{"Anna Jensen", "anna@nordlys-studio.dk", "Nordlys Studio ApS"};
// A Tuesday morning in March (Copenhagen winter time) and one in summer time.
const auto kNow = Clock::from_time_t(1741686000);
const auto kSummer = Clock::from_time_t(1750230000);

bool sameMessage(const DemoMessage& a, const DemoMessage& b) {
  return a.provider_message_id == b.provider_message_id &&
         a.internet_message_id == b.internet_message_id && a.in_reply_to == b.in_reply_to &&
         a.conversation_id == b.conversation_id && a.subject == b.subject &&
         a.from.email == b.from.email && a.to.size() == b.to.size() && a.cc.size() == b.cc.size() &&
         a.sent_at == b.sent_at && a.received_at == b.received_at && a.body_text == b.body_text &&
         a.body_html == b.body_html && a.snippet == b.snippet && a.folder == b.folder &&
         a.is_read == b.is_read && a.direction == b.direction &&
         a.attachments.size() == b.attachments.size() && a.headers == b.headers &&
         std::equal(a.attachments.begin(), a.attachments.end(), b.attachments.begin(),
                    [](const DemoAttachment& x, const DemoAttachment& y) {
                      return x.filename == y.filename && x.bytes == y.bytes;
                    });
}

TEST(DemoMailbox, SameSeedGivesTheSameMailboxAndAnotherSeedAnother) {
  const auto first = generateDemoMailbox(kOwner, 7, kNow);
  const auto second = generateDemoMailbox(kOwner, 7, kNow);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(sameMessage(first[i], second[i])) << i;

  const auto other = generateDemoMailbox(kOwner, 8, kNow);
  std::set<std::string> ids;
  for (const auto& message : first) ids.insert(message.provider_message_id);
  const auto shared = std::count_if(other.begin(), other.end(), [&](const DemoMessage& message) {
    return ids.count(message.provider_message_id) > 0;
  });
  EXPECT_EQ(shared, 0);
  std::set<std::string> firstSubjects;
  std::set<std::string> otherSubjects;
  for (const auto& message : first) firstSubjects.insert(message.subject);
  for (const auto& message : other) otherSubjects.insert(message.subject);
  EXPECT_NE(firstSubjects, otherSubjects);
}

TEST(DemoMailbox, IdsAreUniqueAndStayWithTheirMessageWhenSyncedLater) {
  const auto early = generateDemoMailbox(kOwner, 11, kNow);
  const auto later = generateDemoMailbox(kOwner, 11, kNow + hours(26));
  std::map<std::string, const DemoMessage*> byId;
  for (const auto& message : early) {
    EXPECT_TRUE(byId.emplace(message.provider_message_id, &message).second) << "duplicate id";
    EXPECT_EQ(message.provider_message_id.rfind("demo-", 0), 0u);
  }
  std::size_t shared = 0;
  for (const auto& message : later) {
    const auto found = byId.find(message.provider_message_id);
    if (found == byId.end()) continue;
    ++shared;
    // The same story message: same people, same conversation, same kind.
    EXPECT_EQ(found->second->from.email, message.from.email);
    EXPECT_EQ(found->second->conversation_id, message.conversation_id);
    EXPECT_EQ(found->second->kind, message.kind);
    EXPECT_EQ(found->second->internet_message_id, message.internet_message_id);
  }
  // A day later most of the month is the same mail; only answers written meanwhile are new.
  EXPECT_GE(shared * 10, early.size() * 9);
}

TEST(DemoMailbox, DatesLieInTheLastThirtyDaysAndRepliesFollowTheirParents) {
  for (const auto now : {kNow, kSummer}) {
    const auto messages = generateDemoMailbox(kOwner, 3, now);
    std::map<std::string, const DemoMessage*> byHeader;
    for (const auto& message : messages) byHeader[message.internet_message_id] = &message;
    for (std::size_t i = 0; i < messages.size(); ++i) {
      const auto& message = messages[i];
      EXPECT_LE(message.received_at, now) << message.subject;
      EXPECT_GE(message.received_at, now - hours(24 * 30)) << message.subject;
      EXPECT_LE(message.sent_at, message.received_at);
      if (i > 0) {
        EXPECT_LE(messages[i - 1].received_at, message.received_at) << "oldest first";
      }
      if (!message.in_reply_to.empty()) {
        const auto parent = byHeader.find(message.in_reply_to);
        ASSERT_NE(parent, byHeader.end()) << message.subject;
        EXPECT_LT(parent->second->sent_at, message.sent_at) << message.subject;
        EXPECT_EQ(parent->second->conversation_id, message.conversation_id);
      }
    }
  }
}

TEST(DemoMailbox, HoldsAMonthOfEveryKindOfMail) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    const auto messages = generateDemoMailbox(kOwner, seed, kNow);
    EXPECT_GE(messages.size(), 250u);
    EXPECT_LE(messages.size(), 400u);
    std::map<DemoKind, int> kinds;
    std::map<std::string, int> languages;
    std::map<std::string, int> conversationSizes;
    int recentUnread = 0;
    int sent = 0;
    for (const auto& message : messages) {
      ++kinds[message.kind];
      ++languages[message.language];
      ++conversationSizes[message.conversation_id];
      recentUnread += !message.is_read && message.received_at > kNow - hours(48);
      sent += message.direction == "outgoing";
      EXPECT_EQ(message.folder == "sent", message.direction == "outgoing");
    }
    for (const auto kind : {DemoKind::customer, DemoKind::lead, DemoKind::colleague,
                            DemoKind::meeting, DemoKind::invoice, DemoKind::newsletter,
                            DemoKind::marketing, DemoKind::notification, DemoKind::spam}) {
      EXPECT_GE(kinds[kind], 3) << kindName(kind);
    }
    EXPECT_GE(kinds[DemoKind::phishing], 2);
    EXPECT_LE(kinds[DemoKind::phishing], 3);
    EXPECT_GE(languages["da"] * 100, static_cast<int>(messages.size()) * 40);
    EXPECT_GE(languages["en"] * 100, static_cast<int>(messages.size()) * 20);
    EXPECT_EQ(languages["da"] + languages["en"], static_cast<int>(messages.size()));
    EXPECT_GE(recentUnread, 3);
    EXPECT_GE(sent, 40);
    const auto longThreads = std::count_if(conversationSizes.begin(), conversationSizes.end(),
                                           [](const auto& entry) { return entry.second >= 3; });
    EXPECT_GE(longThreads, 15);
  }
}

TEST(DemoMailbox, BulkMailCarriesUnsubscribeAndSpamMostlyLandsInJunk) {
  const auto messages = generateDemoMailbox(kOwner, 5, kNow);
  int spam = 0;
  int junk = 0;
  for (const auto& message : messages) {
    const bool unsubscribe =
        std::any_of(message.headers.begin(), message.headers.end(),
                    [](const auto& header) { return header.first == "List-Unsubscribe"; });
    const bool bulk = message.kind == DemoKind::newsletter || message.kind == DemoKind::marketing;
    EXPECT_EQ(unsubscribe, bulk) << message.subject;
    if (message.kind == DemoKind::spam) {
      ++spam;
      junk += message.folder == "junk";
    }
    if (message.kind == DemoKind::phishing) {
      EXPECT_EQ(message.folder, "inbox") << "phishing got past the filter";
    }
  }
  EXPECT_GT(junk * 2, spam);
}

TEST(DemoMailbox, RepliesQuoteTheirParentTheWayMailProgramsDo) {
  const auto messages = generateDemoMailbox(kOwner, 9, kNow);
  const std::regex danishHeader(
      R"(Den \d{1,2}\. \S+ \d{4} kl\. \d{2}\.\d{2} skrev [^<\n]+ <[^>]+>:)");
  const std::regex englishHeader(
      R"(On \w{3}, \d{1,2} \w{3} \d{4} at \d{2}:\d{2}, [^<\n]+ <[^>]+> wrote:)");
  int replies = 0;
  for (const auto& message : messages) {
    if (message.in_reply_to.empty()) continue;
    ++replies;
    EXPECT_TRUE(std::regex_search(message.subject, std::regex("^(SV|Sv|Re|RE): ")) ||
                message.subject.rfind("VS: ", 0) == 0)
        << message.subject;
    EXPECT_TRUE(std::regex_search(message.body_text,
                                  message.language == "da" ? danishHeader : englishHeader))
        << message.body_text;
    EXPECT_NE(message.body_text.find("\n> "), std::string::npos);
    EXPECT_NE(message.body_html.find("<blockquote>"), std::string::npos);
    // The snippet shows what is new, not the quote.
    EXPECT_EQ(message.snippet.find("> "), std::string::npos) << message.snippet;
  }
  EXPECT_GE(replies, 60);
}

// A PDF reader finds objects through the cross-reference table; wrong offsets make it "damaged".
void expectReadablePdf(const std::string& pdf, const std::string& name) {
  ASSERT_EQ(pdf.rfind("%PDF-1.", 0), 0u) << name;
  const auto startxref = pdf.rfind("startxref\n");
  ASSERT_NE(startxref, std::string::npos) << name;
  const auto xref = std::stoul(pdf.substr(startxref + 10));
  ASSERT_EQ(pdf.compare(xref, 4, "xref"), 0) << name;
  std::smatch match;
  const std::string table = pdf.substr(xref);
  ASSERT_TRUE(std::regex_search(table, match, std::regex(R"(xref\n0 (\d+)\n)"))) << name;
  const auto count = std::stoi(match[1]);
  auto line = table.find('\n', table.find('\n', 5) + 1) + 1;  // after "0000000000 65535 f "
  for (int object = 1; object < count; ++object, line += 20) {
    const auto offset = std::stoul(table.substr(line, 10));
    EXPECT_EQ(
        pdf.compare(offset, std::to_string(object).size() + 6, std::to_string(object) + " 0 obj"),
        0)
        << name << " object " << object;
  }
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n") << name;
}

TEST(DemoMailbox, AttachmentsAreSmallWellFormedFiles) {
  std::map<std::string, int> types;
  for (const auto& message : generateDemoMailbox(kOwner, 12, kNow)) {
    for (const auto& attachment : message.attachments) {
      SCOPED_TRACE(attachment.filename);
      ++types[attachment.content_type];
      EXPECT_EQ(attachment.size, attachment.bytes.size());
      EXPECT_GT(attachment.size, 40u);
      EXPECT_LT(attachment.size, 8000u);
      if (attachment.content_type == "application/pdf") {
        EXPECT_TRUE(attachment.filename.ends_with(".pdf"));
        expectReadablePdf(attachment.bytes, attachment.filename);
      } else if (attachment.content_type == "text/calendar") {
        EXPECT_TRUE(std::regex_search(attachment.bytes, std::regex("DTSTART:\\d{8}T\\d{6}Z\r\n")));
        EXPECT_NE(attachment.bytes.find("BEGIN:VEVENT\r\n"), std::string::npos);
        EXPECT_NE(attachment.bytes.find("END:VCALENDAR\r\n"), std::string::npos);
      } else if (attachment.content_type == "text/csv") {
        std::size_t columns = 0;
        for (std::size_t start = 0; start < attachment.bytes.size();) {
          const auto end = attachment.bytes.find("\r\n", start);
          ASSERT_NE(end, std::string::npos) << "rows end in CRLF";
          const auto row = attachment.bytes.substr(start, end - start);
          const auto cells = static_cast<std::size_t>(std::count(row.begin(), row.end(), ';')) + 1;
          if (columns == 0) columns = cells;
          EXPECT_EQ(cells, columns) << row;
          start = end + 2;
        }
      }
    }
  }
  EXPECT_GT(types["application/pdf"], 5);
  EXPECT_GT(types["text/csv"], 1);
  EXPECT_GT(types["text/calendar"], 1);
}

}  // namespace
}  // namespace norva::demo
