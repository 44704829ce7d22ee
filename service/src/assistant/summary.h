#pragma once

#include <string>
#include <string_view>

#include "assistant/email_text.h"
#include "assistant/mail_facts.h"

namespace norva::assistant {

// One sentence in `language` ("da", "en", "no", "sv" or "de"; anything else reads Danish)
// saying who wants what: the sender, the intent of the category, and the key object — the
// question asked, the amount and due date of an invoice, the proposed time of a meeting, the
// offer of a campaign, the domain a phishing link leads to. Quoted pieces of the mail stay in
// the mail's own words.
std::string summarise(const EmailText& email, std::string_view category, std::string_view language);
// The same from facts already read, so one message can be summarised in every language cheaply.
std::string summarise(const EmailText& email, MailFacts facts, std::string_view category,
                      std::string_view language);

}  // namespace norva::assistant
