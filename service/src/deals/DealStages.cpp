#include "deals/DealStages.h"

#include <algorithm>
#include <iterator>

namespace norva::deals {

namespace {

constexpr int probabilities[] = {20, 50, 80, 95, 100, 0};

}  // namespace

std::optional<int> stageIndex(std::string_view key) {
  const auto found = std::find(std::begin(stageKeys), std::end(stageKeys), key);
  if (found == std::end(stageKeys)) return std::nullopt;
  return static_cast<int>(found - std::begin(stageKeys));
}

bool isStage(std::string_view key) { return stageIndex(key).has_value(); }

bool isClosedStage(std::string_view key) { return key == "afsluttet" || key == "tabt"; }

int defaultProbability(std::string_view key) {
  const auto index = stageIndex(key);
  return index ? probabilities[*index] : 0;
}

bool isPriority(std::string_view key) { return key == "high" || key == "medium" || key == "low"; }

bool isActivityType(std::string_view key) {
  return key == "call" || key == "meeting" || key == "task" || key == "deadline" || key == "followup";
}

}  // namespace norva::deals
