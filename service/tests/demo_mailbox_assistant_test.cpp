#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include "assistant/classifier.h"
#include "assistant/threads.h"
#include "demo/mailbox_generator.h"

// The assistant run over the generated month: the demo must show every label the inbox filters
// on, and the classifier must get the mail the story knows to be junk right.
namespace norva::demo {
namespace {

using assistant::classifyEmail;
using assistant::EmailText;

const MailboxOwner kOwner{"Anna Jensen", "anna@nordlys-studio.dk", "Nordlys Studio ApS"};
const auto kNow = std::chrono::system_clock::from_time_t(1741686000);

EmailText textOf(const DemoMessage& message) {
  EmailText email;
  email.subject = message.subject;
  email.from_name = message.from.name;
  email.from_email = message.from.email;
  for (const auto& address : message.to)
    email.to.push_back(address.name + " <" + address.email + ">");
  for (const auto& address : message.cc) email.cc.push_back(address.email);
  email.body_text = message.body_text;
  email.body_html = message.body_html;
  email.headers = message.headers;
  for (const auto& attachment : message.attachments)
    email.attachment_names.push_back(attachment.filename);
  email.user_email = kOwner.email;
  email.direction = message.direction;
  return email;
}

bool has(const std::vector<std::string>& labels, const std::string& label) {
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

TEST(DemoMailboxClassified, JunkIsLabelledAndRealMailIsNeverHidden) {
  const std::map<DemoKind, std::string> expected{{DemoKind::spam, "Spam"},
                                                 {DemoKind::phishing, "Phishing"},
                                                 {DemoKind::newsletter, "Newsletter"},
                                                 {DemoKind::marketing, "Marketing"}};
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    std::map<std::string, int> labelCounts;
    for (const auto& message : generateDemoMailbox(kOwner, seed, kNow)) {
      const auto result = classifyEmail(textOf(message));
      for (const auto& label : result.labels) ++labelCounts[label];
      EXPECT_EQ(result.language, message.language) << message.subject;
      if (const auto hidden = expected.find(message.kind); hidden != expected.end()) {
        EXPECT_TRUE(has(result.labels, hidden->second))
            << kindName(message.kind) << ": " << message.subject;
        EXPECT_EQ(result.priority_level, "low") << message.subject;
        EXPECT_FALSE(result.needs_response) << message.subject;
        continue;
      }
      // Everything else must stay in view: the inbox hides these four labels by default.
      for (const auto& label : {"Spam", "Phishing", "Newsletter", "Marketing"}) {
        EXPECT_FALSE(has(result.labels, label))
            << kindName(message.kind) << " labelled " << label << ": " << message.subject;
      }
      if (message.kind == DemoKind::notification || message.direction == "outgoing") {
        EXPECT_FALSE(result.needs_response) << message.subject;
      }
    }
    for (const auto& label :
         {"To respond", "Customer", "Internal", "Invoice", "Meeting", "Notification"}) {
      EXPECT_GT(labelCounts[label], 0) << label << " never given for seed " << seed;
    }
  }
}

TEST(DemoMailboxClassified, ThreadGroupingRecoversTheConversations) {
  const auto messages = generateDemoMailbox(kOwner, 4, kNow);
  std::vector<assistant::ThreadMessage> input;
  for (const auto& message : messages) {
    std::vector<std::string> recipients;
    for (const auto& address : message.to) recipients.push_back(address.email);
    for (const auto& address : message.cc) recipients.push_back(address.email);
    input.push_back({message.provider_message_id, message.internet_message_id, message.in_reply_to,
                     message.subject, message.from.email, recipients, message.received_at,
                     message.direction});
  }
  const auto threads = assistant::assignThreads(input, kOwner.email);
  std::map<std::string, std::string> threadOfConversation;
  std::map<std::string, std::string> conversationOfThread;
  std::map<std::string, const DemoMessage*> newest;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const auto& message = messages[i];
    // One thread never mixes two conversations ...
    const auto [conversation, fresh] =
        conversationOfThread.emplace(threads[i].thread_id, message.conversation_id);
    EXPECT_EQ(conversation->second, message.conversation_id) << message.subject;
    newest[message.conversation_id] = &message;
    // ... and a written conversation is one thread (a monitor's "down" and "up" are two mails).
    if (message.kind == DemoKind::notification) continue;
    const auto [thread, added] =
        threadOfConversation.emplace(message.conversation_id, threads[i].thread_id);
    EXPECT_EQ(thread->second, threads[i].thread_id) << message.subject;
  }
  for (std::size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(threads[i].last_message_direction, newest[messages[i].conversation_id]->direction)
        << messages[i].subject;
  }
}

TEST(DemoMailboxClassified, ContactsAreThePeopleWrittenWith) {
  const auto messages = generateDemoMailbox(kOwner, 6, kNow);
  const auto contacts = demoContacts(kOwner, messages);
  ASSERT_GE(contacts.size(), 15u);
  std::map<std::string, int> counted;
  for (const auto& message : messages) {
    if (message.kind == DemoKind::notification) continue;
    counted[message.from.email]++;
    for (const auto& address : message.to) counted[address.email]++;
    for (const auto& address : message.cc) counted[address.email]++;
  }
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    const auto& contact = contacts[i];
    EXPECT_NE(contact.email, kOwner.email);
    EXPECT_EQ(contact.message_count, counted[contact.email]) << contact.email;
    EXPECT_FALSE(contact.organisation.empty());
    if (i > 0) {
      EXPECT_GE(contacts[i - 1].last_contact_at, contact.last_contact_at);
    }
  }
  for (const auto& contact : contacts) {
    for (const auto& robot :
         {"no-reply", "noreply", "nyhedsbrev", "tilbud", "alerts", "@gmail.com"}) {
      EXPECT_EQ(contact.email.find(robot), std::string::npos) << contact.email;
    }
  }
  const auto colleagues = std::count_if(contacts.begin(), contacts.end(), [](const DemoContact& c) {
    return c.relation == "colleague";
  });
  EXPECT_GE(colleagues, 3);
}

}  // namespace
}  // namespace norva::demo
