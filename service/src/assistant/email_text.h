#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace norva::assistant {

// The labels the inbox shows and filters on. The UI hides the last four by default and treats a
// label containing "respond" as mail awaiting an answer.
inline constexpr const char* kLabelToRespond = "To respond";
inline constexpr const char* kLabelCustomer = "Customer";
inline constexpr const char* kLabelInternal = "Internal";
inline constexpr const char* kLabelInvoice = "Invoice";
inline constexpr const char* kLabelMeeting = "Meeting";
inline constexpr const char* kLabelNotification = "Notification";
inline constexpr const char* kLabelNewsletter = "Newsletter";
inline constexpr const char* kLabelMarketing = "Marketing";
inline constexpr const char* kLabelSpam = "Spam";
inline constexpr const char* kLabelPhishing = "Phishing";

// What the assistant reads of one message. Addresses may carry a display name
// ("Lene Holm <lene@bageriet.dk>").
struct EmailText {
  std::string subject;
  std::string from_name;
  std::string from_email;
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::string body_text;
  std::string body_html;
  // Raw header lines that matter for classification, e.g. {"List-Unsubscribe", "<https://...>"},
  // {"Reply-To", "..."}. Names compare without regard to case.
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::string> attachment_names;
  // The mailbox owner's address: decides "addressed to you", internal colleagues and direction.
  std::string user_email;
  // "outgoing" when the user sent it; empty means: outgoing when from_email is user_email.
  std::string direction;
};

struct Classification {
  std::vector<std::string> labels;
  // One word for the kind of mail: "phishing", "spam", "newsletter", "marketing",
  // "notification", "invoice", "meeting", "customer", "internal", "sent" or "other".
  std::string category;
  std::string priority_level;  // "high", "medium" or "low"
  int priority_score = 0;      // 0..100; high from 70, medium from 40
  std::string summary;         // one sentence in `language`
  // The same sentence in each UI language ("da", "en", "no", "sv", "de"): the UI shows the one
  // of the language it asks in.
  std::map<std::string, std::string> summaries;
  std::string language;        // "da", "en", "no", "sv" or "de"
  bool needs_response = false;
  // Short names of the signals that decided, for debugging and for the tests.
  std::vector<std::string> reasons;
};

}  // namespace norva::assistant
