#pragma once

#include <optional>
#include <string>
#include <vector>

namespace norva::deals {

// What the assistant reads in one message of a sales conversation. Plain rules over the text:
// the same message always gives the same signals, and each names the words it found.
struct MessageText {
  std::string subject;
  std::string body;
  bool incoming = true;
  bool hasCalendarInvite = false;
};

struct FoundSignal {
  std::string type;  // a signal key, e.g. "price_discussion"
  double strength = 0;
  std::string phrase;  // the words that gave it away; empty for an invitation
};

struct StageHint {
  std::string stage;
  double confidence = 0;
  std::string phrase;
};

struct Amount {
  double value = 0;
  std::string currency;  // "DKK", "EUR", …
};

// Lower-cases ASCII and the Danish capitals, so that phrases match whatever the writer typed.
std::string foldCase(std::string_view text);

std::vector<FoundSignal> findSignals(const MessageText& message);
// A stage the message points at ("we accept" → "aftale"), judged from a deal in `currentStage`;
// only moves forward, or to "tabt". None for a closed deal or when nothing points anywhere.
std::optional<StageHint> stageHint(const MessageText& message, const std::vector<FoundSignal>& signals,
                                   const std::string& currentStage);
// The words that make an incoming message read like a customer asking to buy; empty when none.
std::string salesPhrase(const MessageText& message);
// The middle of the amounts named with a currency ("40.000 og 70.000 kr." → 55000 DKK).
std::optional<Amount> quotedAmount(std::string_view text);

}  // namespace norva::deals
