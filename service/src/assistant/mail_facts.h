#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assistant/addresses.h"
#include "assistant/email_text.h"
#include "assistant/html_text.h"
#include "assistant/reply_parts.h"
#include "assistant/text_tools.h"

namespace norva::assistant {

// What every rule needs to know about a message, worked out once.
struct MailFacts {
  std::string plain_text;  // the body as plain text
  std::string own_text;    // the body without quoted earlier messages
  std::string lower_subject;
  std::string lower_own;      // subject and own text, lower case
  std::string sender;         // address, lower case
  std::string sender_domain;  // registrable domain of the sender
  std::string sender_name;    // display name, else the local part of the address
  bool outgoing = false;
  bool internal_sender = false;  // a colleague at the user's own company
  bool user_in_to = false;
  bool user_in_cc = false;
  // The message offers a way off a mailing list: a list header or an unsubscribe link or line.
  bool has_unsubscribe = false;
  // Headers that only mail sent to a list carries (List-Unsubscribe, List-Id, Precedence: bulk)
  // or that bulk-mail services add to each campaign.
  bool list_headers = false;
  // Sent from an address meant for mass mail ("newsletter@", "kampagne@") with an unsubscribe
  // line in the text.
  bool bulk_sender = false;
  bool automated_sender = false;
  // A person (no machine, no list, no sales or campaign address) who put the user in To or Cc:
  // shown unless the evidence against the message is overwhelming.
  bool direct_from_person = false;
  std::vector<Link> links;
  std::vector<std::string> urls;  // bare addresses in the plain text
};

MailFacts readMail(const EmailText& email);
std::string headerValue(const EmailText& email, std::string_view name);
bool isFreeMailDomain(std::string_view domain);

// Pieces cut from a text with their original spelling; empty when none is found.
std::string findAmount(std::string_view text);         // "12.500,00 kr.", "€1,250.00"
std::string findInvoiceNumber(std::string_view text);  // "2025-118", "INV-4471"
std::string findDueDate(std::string_view text);        // "15. april 2025", "30 April 2025"
std::string findMeetingTime(std::string_view text);    // "torsdag d. 14. kl. 10", "Tuesday at 2pm"
std::string findDiscount(std::string_view text);       // "25 % rabat", "30% off"
std::string firstQuestion(std::string_view ownText);
// The first sentence that is not a greeting, without its closing full stop.
std::string firstStatement(std::string_view ownText);

}  // namespace norva::assistant
