#pragma once

#include <string>
#include <string_view>

#include "assistant/email_text.h"

namespace norva::assistant {

// One sentence in `language` ("da" or "en") saying who wants what: the sender, the intent of the
// category, and the key object — the question asked, the amount and due date of an invoice, the
// proposed time of a meeting, the offer of a campaign, the domain a phishing link leads to.
std::string summarise(const EmailText& email, std::string_view category, std::string_view language);

}  // namespace norva::assistant
