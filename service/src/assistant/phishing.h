#pragma once

#include <string>
#include <vector>

#include "assistant/email_text.h"
#include "assistant/mail_facts.h"

namespace norva::assistant {

// The evidence that a message pretends to be someone it is not in order to get a password,
// a payment or a click. Each signal adds to `score`; a message is phishing only with at least
// one strong signal (a lookalike domain, a link whose text and target differ, or a display
// name claiming a brand the sender's domain does not belong to) and a score of 4 or more.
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
