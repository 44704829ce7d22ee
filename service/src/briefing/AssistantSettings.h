#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

// The reply assistant's settings (whether it lists waiting mail, after how many hours, which
// mail gets drafts in a morning batch or at once) and the user's switches for the tools the AI
// may use while writing. Both read with their defaults until the user stores a value.
namespace norva::briefing {

struct AssistantSettings {
  bool enabled = false;
  int hoursThreshold = 48;
  std::string autoGeneratePriority = "high_medium";
  std::string pipelineAutoDraft = "none";
  std::optional<std::string> lastGeneratedAt;
};

inline constexpr int minHoursThreshold = 1;
inline constexpr int maxHoursThreshold = 168;
bool isDraftPriority(const std::string& value);

AssistantSettings readSettings(Connection& connection, const Identity& identity);
void writeSettings(Connection& connection, const Identity& identity, const AssistantSettings& settings, TimePoint now);
// Stores the defaults with the assistant switched on, unless the user already has settings.
void enableByDefault(Connection& connection, const Identity& identity, TimePoint now);

// The seven tools in the order the settings list them ("faq", …, "draft_sync_to_provider").
bool isTool(const std::string& tool);
// {"faq_enabled": true, …}: every tool, true unless switched off.
nlohmann::json toolPreferences(Connection& connection, const Identity& identity);
void setToolPreference(Connection& connection, const Identity& identity, const std::string& tool, bool enabled);

// The record GET /morning-ready/settings answers: the settings plus the `tools` map.
nlohmann::json settingsJson(Connection& connection, const Identity& identity);

}  // namespace norva::briefing
