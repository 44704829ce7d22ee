#include "mail/ThreadSummary.h"

#include <algorithm>
#include <vector>

#include "core/UiText.h"

namespace norva::mail {

namespace {

constexpr std::size_t maxNames = 3;

const UiText kFromYou{"{count} beskeder fra dig.", "{count} messages from you.",
                      "{count} meldinger fra deg.", "{count} meddelanden från dig.",
                      "{count} Nachrichten von Ihnen."};
const UiText kBetween{"{count} beskeder mellem {people} og dig.",
                      "{count} messages between {people} and you.",
                      "{count} meldinger mellom {people} og deg.",
                      "{count} meddelanden mellan {people} och dig.",
                      "{count} Nachrichten zwischen {people} und Ihnen."};
const UiText kFrom{"{count} beskeder fra {people}.", "{count} messages from {people}.",
                   "{count} meldinger fra {people}.", "{count} meddelanden från {people}.",
                   "{count} Nachrichten von {people}."};
const UiText kAnd{" og ", " and ", " og ", " och ", " und "};
const UiText kLatest{" Seneste: ", " Latest: ", " Siste: ", " Senaste: ", " Neueste: "};

std::string joinNames(const std::vector<std::string>& names, std::string_view lastSeparator) {
  std::string text;
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (index > 0) text += index + 1 == names.size() ? std::string(lastSeparator) : ", ";
    text += names[index];
  }
  return text;
}

}  // namespace

std::string summariseThread(const nlohmann::json& messages, const std::string& language) {
  if (messages.empty()) return "";
  const auto& latest = messages.back();
  const std::string latestSummary = latest.value("summary", "");
  if (messages.size() == 1) return latestSummary;

  std::vector<std::string> people;
  bool userWrote = false;
  for (const auto& message : messages) {
    if (message.value("direction", "") == "outgoing") {
      userWrote = true;
      continue;
    }
    std::string name = message.value("from_name", "");
    if (name.empty()) name = message.value("from_email", "");
    if (people.size() < maxNames && std::find(people.begin(), people.end(), name) == people.end()) {
      people.push_back(name);
    }
  }
  const auto& text = people.empty() ? kFromYou : userWrote ? kBetween : kFrom;
  const auto sentence = textIn(text, language,
                               {{"count", std::to_string(messages.size())},
                                {"people", joinNames(people, inLanguage(kAnd, language))}});
  return latestSummary.empty() ? sentence : sentence + textIn(kLatest, language) + latestSummary;
}

}  // namespace norva::mail
