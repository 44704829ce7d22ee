#include "mail/ThreadSummary.h"

#include <algorithm>
#include <vector>

namespace norva::mail {

namespace {

constexpr std::size_t maxNames = 3;

std::string joinNames(const std::vector<std::string>& names, const std::string& lastSeparator) {
  std::string text;
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (index > 0) text += index + 1 == names.size() ? lastSeparator : ", ";
    text += names[index];
  }
  return text;
}

}  // namespace

std::string summariseThread(const nlohmann::json& messages) {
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
  const bool danish = latest.value("language", "da") != "en";
  const std::string count = std::to_string(messages.size());
  std::string sentence;
  if (danish) {
    sentence = people.empty()      ? count + " beskeder fra dig."
               : userWrote ? count + " beskeder mellem " + joinNames(people, " og ") + " og dig."
                           : count + " beskeder fra " + joinNames(people, " og ") + ".";
    return latestSummary.empty() ? sentence : sentence + " Seneste: " + latestSummary;
  }
  sentence = people.empty()      ? count + " messages from you."
             : userWrote ? count + " messages between " + joinNames(people, " and ") + " and you."
                         : count + " messages from " + joinNames(people, " and ") + ".";
  return latestSummary.empty() ? sentence : sentence + " Latest: " + latestSummary;
}

}  // namespace norva::mail
