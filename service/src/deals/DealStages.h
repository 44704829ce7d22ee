#pragma once

#include <optional>
#include <string_view>

namespace norva::deals {

// The six stages in pipeline order. "afsluttet" (won) and "tabt" (lost) close a deal.
inline constexpr std::string_view stageKeys[] = {"kontakt", "forhandling", "aftale",
                                                 "betaling", "afsluttet", "tabt"};

bool isStage(std::string_view key);
bool isClosedStage(std::string_view key);
// Position in the pipeline; none for an unknown key.
std::optional<int> stageIndex(std::string_view key);
// The probability a deal starts with in that stage.
int defaultProbability(std::string_view key);

bool isPriority(std::string_view key);
bool isActivityType(std::string_view key);

}  // namespace norva::deals
