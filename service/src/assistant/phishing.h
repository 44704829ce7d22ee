#pragma once

#include <string>
#include <vector>

#include "assistant/email_text.h"
#include "assistant/mail_facts.h"

namespace norva::assistant {

// The evidence that a message pretends to be someone it is not in order to get a password,
// a payment or a card. A message is phishing only with both: a lure (it asks for a password,
// a payment, card or account details) and a deception (a lookalike sender or link domain, a
// display name claiming a brand or the user's own mail service from elsewhere, a link that
// shows a brand's or the user's own address and leads somewhere else, a link to a bare IP).
// A link that merely passes through a click-tracking host is no deception: invoices and
// newsletters do that every day.
struct PhishingVerdict {
  bool phishing = false;
  int score = 0;
  std::string brand;       // the brand it pretends to be, when known
  std::string bad_domain;  // the lookalike or mismatching domain the mail leads to
  std::string action;      // "card", "payment", "password", "account" or "link"
  std::vector<std::string> reasons;
};

PhishingVerdict analysePhishing(const EmailText& email, const MailFacts& facts);

// The brand a host imitates ("rnicrosoft-365.com" -> "Microsoft"), empty when it imitates none
// or really belongs to that brand.
std::string lookalikeBrand(const std::string& host);

}  // namespace norva::assistant
