#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A month of realistic mail for the demo account: the owner runs a small Copenhagen web and
// design studio with Danish and English customers, suppliers and colleagues. The same seed gives
// the same messages with the same ids; `now` only moves their dates.
namespace norva::demo {

struct MailboxOwner {
  std::string name;     // "Anna Jensen"
  std::string email;    // "anna@nordlys-studio.dk"; colleagues share its domain
  std::string company;  // "Nordlys Studio ApS"
};

struct MailAddress {
  std::string name;
  std::string email;
};

struct DemoAttachment {
  std::string filename;
  std::string content_type;
  std::size_t size = 0;  // bytes.size()
  std::string bytes;
};

// What a message is in the story; the classifier never sees it, tests compare against it.
enum class DemoKind {
  customer,   // a customer's question, request or feedback, and the replies
  lead,       // a new enquiry from a prospect
  colleague,  // internal mail within the studio
  meeting,    // a meeting request and its answers
  invoice,    // a supplier's invoice or reminder
  newsletter,
  marketing,
  notification,  // automated mail: alerts, receipts, calendar answers, renewals
  spam,
  phishing,
};

const char* kindName(DemoKind kind);

struct DemoMessage {
  std::string provider_message_id;  // stable for a seed and index: re-syncing never duplicates
  std::string internet_message_id;  // the Message-ID header
  std::string in_reply_to;          // the Message-ID this answers, or empty
  std::string conversation_id;      // the story's conversation
  std::string subject;
  MailAddress from;
  std::vector<MailAddress> to;
  std::vector<MailAddress> cc;
  std::chrono::system_clock::time_point sent_at;
  std::chrono::system_clock::time_point received_at;
  std::string body_text;
  std::string body_html;
  std::string snippet;
  std::string folder;  // "inbox", "sent", "archive" or "junk"
  bool is_read = false;
  std::string direction;  // "incoming" or "outgoing"
  std::vector<DemoAttachment> attachments;
  // Headers a mailbox provider hands over that matter for sorting mail: List-Unsubscribe, Reply-To.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string language;  // "da" or "en"
  DemoKind kind = DemoKind::customer;

  bool hasAttachments() const { return !attachments.empty(); }
};

// Between 250 and 400 messages from the 30 days before `now`, oldest first.
std::vector<DemoMessage> generateDemoMailbox(const MailboxOwner& owner, std::uint64_t seed,
                                             std::chrono::system_clock::time_point now);

struct DemoContact {
  std::string name;
  std::string email;
  std::string organisation;
  std::string relation;  // "customer", "prospect", "colleague" or "supplier"
  std::string language;
  int message_count = 0;
  std::chrono::system_clock::time_point last_contact_at;
};

// The people the owner corresponds with (no newsletters, shops, robots or fraudsters), most
// recent contact first.
std::vector<DemoContact> demoContacts(const MailboxOwner& owner,
                                      const std::vector<DemoMessage>& messages);

}  // namespace norva::demo
