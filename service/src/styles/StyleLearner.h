#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Learns a writing style from mail the user sent: language, opening and closing formulas,
// signature block, sentence and paragraph length, contractions, emoji, warmth and formality,
// and a few example mails.
namespace norva::styles {

struct SentSample {
  std::string subject;
  std::string body;            // plain text as sent, quoted earlier mail included
  std::string recipientName;   // display name of the first recipient, may be empty
};

struct LearnedStyle {
  nlohmann::json profile;  // the tone-profile record without id, name and the selection flags
  int analyzed = 0;
  int skipped = 0;  // empty or forwarded-only mails
};

LearnedStyle learnStyle(const std::vector<SentSample>& samples);

}  // namespace norva::styles
