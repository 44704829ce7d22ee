/*
 * Finds sales meaning in mail text by looking for fixed phrases, with no database and no state
 * beyond constant tables. The text is lower-cased by foldCase first, and the phrases are stored in
 * that form. findSignals must run before stageHint, which takes its result and combines it with
 * stage phrases of its own. salesPhrase serves mail that has no deal yet, and quotedAmount scans
 * for numbers with a currency beside them.
 */
#include "deals/MailSignals.h"

#include <algorithm>
#include <cctype>

#include "deals/DealStages.h"

namespace norva::deals {

namespace {

// A phrase must be written as foldCase leaves it: one with a capital letter would never match.
// `strength` is passed on unchanged to the signal.
struct SignalRule {
  const char* type;
  double strength;
  std::vector<const char*> phrases;  // folded; Danish and English
};

// Each type appears once, and table order is the order of the signals found. stageHint looks up
// several of these types by name, so renaming one here silently ends its stage proposals.
const std::vector<SignalRule>& signalRules() {
  static const std::vector<SignalRule> rules = {
      {"negative_sentiment", 0.85,
       {"ikke interesseret", "valgt en anden", "valgt et andet", "not interested", "decided to go with",
        "gone with another"}},
      {"positive_response", 0.7,
       {"lyder spændende", "lyder godt", "lyder rigtig godt", "vi er interesserede", "glæder mig",
        "sounds great", "sounds good", "very interested", "we are interested", "we're interested",
        "looking forward"}},
      {"price_discussion", 0.6,
       {"hvad koster", "hvad vil sådan en opgave cirka koste", "prisen", "rabat", "what would it cost",
        "roughly cost", "pricing", "the price", "discount", "a quote"}},
      {"urgency", 0.6,
       {"hurtigst muligt", "haster", "snarest", "as soon as possible", "asap", "urgent"}},
      {"objection", 0.6, {"for dyrt", "lidt dyrt", "i tvivl om", "too expensive", "not sure about", "concerned about"}},
      {"budget_concern", 0.65,
       {"budgettet er stramt", "ud over budgettet", "over budget", "tight budget", "budget is limited"}},
      {"budget_confirmed", 0.75,
       {"budgettet er godkendt", "vi har budgettet", "budget approved", "budget is approved",
        "we have the budget"}},
      {"timeline_mention", 0.5,
       {"hvornår kan i gå i gang", "i løbet af foråret", "inden sommer", "when could you start",
        "this spring", "before summer", "go-live"}},
      {"competitor_mention", 0.6, {"andet bureau", "andre tilbud", "another agency", "other quotes"}},
      {"delay_request", 0.6,
       {"udskyde", "sætte det på pause", "vente lidt med", "postpone", "put it on hold", "on hold for now"}},
      {"follow_up_request", 0.5, {"vend tilbage", "følg op", "follow up", "get back to me"}},
      {"decision_maker", 0.55, {"direktøren", "bestyrelsen", "our ceo", "the board"}},
      {"information_request", 0.5,
       {"kan i sende", "mere information", "could you send", "more information"}},
      {"referral", 0.55, {"anbefalede jer", "fået jeres navn", "recommended you", "recommended your"}},
      {"meeting_booked", 0.7, {"passer fint", "passer mig fint", "works well", "works for me"}},
  };
  return rules;
}

// `stage` has to be a name stageIndex knows, because stageHint dereferences the lookup without a
// test.
struct StageRule {
  const char* stage;
  double confidence;
  std::vector<const char*> phrases;
};

// Later stages first: a message that says "paid" also says "invoice".
const std::vector<StageRule>& stageRules() {
  static const std::vector<StageRule> rules = {
      {"afsluttet", 0.9,
       {"er betalt", "beløbet er overført", "har betalt", "has been paid", "payment has been sent",
        "paid the invoice"}},
      {"betaling", 0.75, {"send fakturaen", "send os fakturaen", "send the invoice", "send us the invoice"}},
      {"aftale", 0.8,
       {"vi accepterer", "vi siger ja", "underskrevet", "vi kører med", "we accept", "signed the",
        "go ahead with"}},
  };
  return rules;
}

// Some phrases also stand in the price_discussion rule: the same words propose a deal when the
// customer has none, and give a signal when there is one.
const std::vector<const char*>& salesPhrases() {
  static const std::vector<const char*> phrases = {
      "hvad koster", "hvad vil sådan en opgave cirka koste", "tilbud på", "forespørgsel",
      "interesseret i", "what would it cost", "roughly cost", "request for a quote", "a quote",
      "enquiry", "interested in", "could you help us"};
  return phrases;
}

// Returns the first match in list order, not in the text, so phrases placed earlier are the ones
// quoted to the user. It is a plain substring search: "prisen" is also found inside "startprisen".
// The pointer refers to a string literal and stays valid.
const char* firstIn(const std::string& folded, const std::vector<const char*>& phrases) {
  for (const char* phrase : phrases) {
    if (folded.find(phrase) != std::string::npos) return phrase;
  }
  return nullptr;
}

// Keeps quoted lines, unlike the text that findSignals and stageHint build. The line break stops a
// phrase from matching across the end of the subject and the start of the body.
std::string foldedText(const MessageText& message) {
  return foldCase(message.subject) + "\n" + foldCase(message.body);
}

// Quoted lines ("> …") belong to an earlier message, which was read when it arrived.
std::string ownWords(const std::string& body) {
  // A line is dropped when '>' is its very first character; one indented before the '>' is kept.
  std::string kept;
  std::size_t start = 0;
  while (start < body.size()) {
    auto end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    const auto line = std::string_view(body).substr(start, end - start);
    if (!line.starts_with(">")) kept.append(line).push_back('\n');
    start = end + 1;
  }
  return kept;
}

}  // namespace

// Works on UTF-8 bytes and keeps the length, so positions in the folded text equal those in the
// original.
std::string foldCase(std::string_view text) {
  std::string folded(text);
  for (std::size_t at = 0; at < folded.size(); ++at) {
    auto& byte = folded[at];
    if (byte >= 'A' && byte <= 'Z') {
      byte = static_cast<char>(byte - 'A' + 'a');
    } else if (static_cast<unsigned char>(byte) == 0xC3 && at + 1 < folded.size()) {
      // Æ Ø Å (and the other Latin-1 capitals) sit 0x20 below their small letters.
      auto& next = folded[at + 1];
      // Å is C3 85 and å is C3 A5, hence the step of 0x20. 0x97 is the multiplication sign, and
      // 0x9F, just past the range, is ß; neither is a capital, so both stay.
      const auto code = static_cast<unsigned char>(next);
      if (code >= 0x80 && code <= 0x9E && code != 0x97) next = static_cast<char>(code + 0x20);
      ++at;
    }
  }
  return folded;
}

// An invitation counts in both directions, but words are searched in incoming mail alone, so the
// user's own phrases never become signals of the customer.
std::vector<FoundSignal> findSignals(const MessageText& message) {
  std::vector<FoundSignal> found;
  if (message.hasCalendarInvite) found.push_back({"meeting_booked", 0.9, ""});
  if (!message.incoming) return found;
  const auto folded = foldCase(message.subject) + "\n" + foldCase(ownWords(message.body));
  for (const auto& rule : signalRules()) {
    // Matters for meeting_booked: an invitation already gave it at 0.9 with no phrase, and "works
    // for me" in the same mail must not add a second one at 0.7.
    const bool known = std::any_of(found.begin(), found.end(),
                                   [&](const FoundSignal& signal) { return signal.type == rule.type; });
    if (known) continue;
    if (const char* phrase = firstIn(folded, rule.phrases)) found.push_back({rule.type, rule.strength, phrase});
  }
  return found;
}

// The first hit decides: a refusal, then stage phrases, then an approved budget, then a first sign
// of interest. Outgoing mail carries at most the invitation signal, so it can do no more than move
// a deal out of "kontakt".
std::optional<StageHint> stageHint(const MessageText& message, const std::vector<FoundSignal>& signals,
                                   const std::string& currentStage) {
  const auto current = stageIndex(currentStage);
  if (!current || isClosedStage(currentStage)) return std::nullopt;
  const auto signal = [&](const char* type) {
    return std::find_if(signals.begin(), signals.end(), [&](const FoundSignal& s) { return s.type == type; });
  };
  // Checked first, so a mail that both declines and contains an accepting phrase points to "tabt".
  if (const auto lost = signal("negative_sentiment"); lost != signals.end()) {
    return StageHint{"tabt", lost->strength, lost->phrase};
  }
  // Strictly later, so a deal is never offered the stage it already has.
  const auto ahead = [&](const char* stage) { return *stageIndex(stage) > *current; };
  if (message.incoming) {
    const auto folded = foldCase(message.subject) + "\n" + foldCase(ownWords(message.body));
    for (const auto& rule : stageRules()) {
      if (!ahead(rule.stage)) continue;
      if (const char* phrase = firstIn(folded, rule.phrases)) return StageHint{rule.stage, rule.confidence, phrase};
    }
  }
  if (const auto budget = signal("budget_confirmed"); budget != signals.end() && ahead("aftale")) {
    return StageHint{"aftale", 0.65, budget->phrase};
  }
  if (currentStage == "kontakt") {
    for (const char* type : {"meeting_booked", "positive_response", "price_discussion"}) {
      if (const auto found = signal(type); found != signals.end()) {
        // Scaled down because interest is weaker evidence than a stage phrase: an invitation gives
        // 0.9 * 0.9 = 0.81, a price question 0.6 * 0.9 = 0.54. The list order decides, not the
        // strength.
        return StageHint{"forhandling", found->strength * 0.9, found->phrase};
      }
    }
  }
  return std::nullopt;
}

std::string salesPhrase(const MessageText& message) {
  if (!message.incoming) return {};
  const char* phrase = firstIn(foldedText(message), salesPhrases());
  return phrase ? phrase : "";
}

// Walks through each number, looks for a currency next to it and keeps the lowest and highest. In
// "40.000 og 70.000 kr." the first number borrows DKK from the second, giving (40000 + 70000) / 2
// = 55000.
std::optional<Amount> quotedAmount(std::string_view text) {
  const auto folded = foldCase(text);
  double lowest = 0;
  double highest = 0;
  std::string currency;
  std::size_t at = 0;
  while (at < folded.size()) {
    if (!std::isdigit(static_cast<unsigned char>(folded[at]))) {
      ++at;
      continue;
    }
    // A number with "." or "," between groups of three digits: 40.000, 5,500.
    std::string digits;
    std::size_t end = at;
    const auto digitAt = [&](std::size_t index) {
      return index < folded.size() && std::isdigit(static_cast<unsigned char>(folded[index]));
    };
    while (end < folded.size()) {
      const char c = folded[end];
      if (digitAt(end)) {
        digits.push_back(c);
        ++end;
      } else if ((c == '.' || c == ',') && digitAt(end + 1) && digitAt(end + 2) && digitAt(end + 3) &&
                 !digitAt(end + 4)) {
        // Skips a separator only when exactly three digits follow: "5,500" reads as 5500, while
        // "12,50" stops at 12 and 50 is then read as a number of its own.
        ++end;
      } else {
        break;
      }
    }
    const auto before = folded.substr(at >= 4 ? at - 4 : 0, at >= 4 ? 4 : at);
    auto after = folded.substr(end, 5);
    // "40.000 og 70.000 kr.": the currency may follow the second number only.
    std::string unit;
    // Later tests override earlier ones, so a "dkk " in front of the number has the last word. "
    // kr" also covers " kroner".
    if (after.starts_with(" kr") || after.starts_with(" dkk")) unit = "DKK";
    if (before.ends_with("eur ") || after.starts_with(" eur")) unit = "EUR";
    if (before.ends_with("dkk ")) unit = "DKK";
    const auto rest = folded.substr(end, 24);
    if (unit.empty() && (rest.starts_with(" og ") || rest.starts_with(" and ")) &&
        (rest.find(" kr") != std::string::npos || rest.find(" dkk") != std::string::npos)) {
      unit = "DKK";
    }
    // Between three and nine digits count, so "50 kr" is passed over.
    if (!unit.empty() && digits.size() >= 3 && digits.size() <= 9) {
      const double value = std::stod(digits);
      // The first currency found is kept for the whole text; amounts in another one are left out
      // rather than mixed into the range.
      if (currency.empty() || currency == unit) {
        currency = unit;
        lowest = lowest == 0 ? value : std::min(lowest, value);
        highest = std::max(highest, value);
      }
    }
    at = end;
  }
  if (currency.empty()) return std::nullopt;
  // The midpoint of the extremes, not the average: 10.000, 20.000 and 60.000 kr. give 35000. A
  // single amount comes back as itself.
  return Amount{(lowest + highest) / 2, currency};
}

}  // namespace norva::deals
