/*
 * Keeps each user's reply assistant settings and tool switches, and fills in defaults where
 * nothing is stored. A missing row is a normal case: readSettings then returns the struct's
 * defaults, and toolPreferences starts with every known tool on. One list of tool names drives the
 * name check, the preferences and the JSON, and settingsJson joins settings and switches into one
 * answer.
 */
#include "briefing/AssistantSettings.h"

#include <array>
#include <string_view>

#include "core/Time.h"
#include "db/Connection.h"

namespace norva::briefing {

namespace {

// Adding a name here, with the array size raised to match, gives users without a stored row a new
// switch that is on.
constexpr std::array<std::string_view, 7> tools{"faq",       "calendar", "customer",
                                                "deal",      "knowledge", "website",
                                                "draft_sync_to_provider"};

}  // namespace

bool isDraftPriority(const std::string& value) {
  // Exact, case-sensitive matches. writeSettings does not call this, so callers have to check the
  // value first.
  return value == "all" || value == "high_medium" || value == "high_only" || value == "none";
}

AssistantSettings readSettings(Connection& connection, const Identity& identity) {
  auto row = connection.query(
      "SELECT enabled, hours_threshold, auto_generate_priority, pipeline_auto_draft, last_generated_at "
      "FROM reply_assistant_settings WHERE user_id = ? AND tenant_id = ?");
  AssistantSettings settings;
  // No row means the defaults, so a caller cannot tell an untouched user from one who saved those
  // same values.
  if (!row.bind(identity.userId).bind(identity.tenantId).step()) return settings;
  settings.enabled = row.boolean(0);
  settings.hoursThreshold = static_cast<int>(row.integer(1));
  settings.autoGeneratePriority = row.text(2);
  settings.pipelineAutoDraft = row.text(3);
  // Stays without a value while the column is null.
  settings.lastGeneratedAt = row.optionalText(4);
  return settings;
}

// Inserts or replaces the user's settings. The last_generated_at column is not written, so an
// update keeps the stored time and ignores the one in the struct.
void writeSettings(Connection& connection, const Identity& identity, const AssistantSettings& settings,
                   TimePoint now) {
  connection
      .query("INSERT INTO reply_assistant_settings (user_id, tenant_id, enabled, hours_threshold, "
             "auto_generate_priority, pipeline_auto_draft, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?) "
             "ON CONFLICT (user_id) DO UPDATE SET enabled = excluded.enabled, hours_threshold = "
             "excluded.hours_threshold, auto_generate_priority = excluded.auto_generate_priority, "
             "pipeline_auto_draft = excluded.pipeline_auto_draft, updated_at = excluded.updated_at")
      .bind(identity.userId).bind(identity.tenantId).bind(settings.enabled).bind(settings.hoursThreshold)
      .bind(settings.autoGeneratePriority).bind(settings.pipelineAutoDraft).bind(formatIsoTime(now)).run();
}

// Turns the assistant on only for a user without a row. OR IGNORE leaves an existing row alone, so
// someone who switched it off stays off.
void enableByDefault(Connection& connection, const Identity& identity, TimePoint now) {
  AssistantSettings settings;
  settings.enabled = true;
  connection
      .query("INSERT OR IGNORE INTO reply_assistant_settings (user_id, tenant_id, enabled, hours_threshold, "
             "auto_generate_priority, pipeline_auto_draft, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind(identity.userId).bind(identity.tenantId).bind(settings.enabled).bind(settings.hoursThreshold)
      .bind(settings.autoGeneratePriority).bind(settings.pipelineAutoDraft).bind(formatIsoTime(now)).run();
}

bool isTool(const std::string& tool) {
  for (auto known : tools) {
    if (tool == known) return true;
  }
  return false;
}

nlohmann::json toolPreferences(Connection& connection, const Identity& identity) {
  nlohmann::json preferences = nlohmann::json::object();
  // Every tool starts as true, and stored rows then override: "faq" becomes "faq_enabled": true
  // unless its row says otherwise.
  for (auto tool : tools) preferences[std::string(tool) + "_enabled"] = true;
  auto rows = connection.query("SELECT tool, enabled FROM tool_preferences WHERE user_id = ? AND tenant_id = ?");
  rows.bind(identity.userId).bind(identity.tenantId);
  while (rows.step()) {
    // Rows for names outside the list are skipped and do not reach the result.
    if (isTool(rows.text(0))) preferences[rows.text(0) + "_enabled"] = rows.boolean(1);
  }
  return preferences;
}

// The name is not checked here: a row for an unknown tool would be stored but left out by
// toolPreferences, so isTool belongs before this call.
void setToolPreference(Connection& connection, const Identity& identity, const std::string& tool, bool enabled) {
  connection
      .query("INSERT INTO tool_preferences (user_id, tenant_id, tool, enabled) VALUES (?, ?, ?, ?) "
             "ON CONFLICT (user_id, tool) DO UPDATE SET enabled = excluded.enabled")
      .bind(identity.userId).bind(identity.tenantId).bind(tool).bind(enabled).run();
}

nlohmann::json settingsJson(Connection& connection, const Identity& identity) {
  const auto settings = readSettings(connection, identity);
  const auto preferences = toolPreferences(connection, identity);
  nlohmann::json toolMap = nlohmann::json::object();
  for (auto tool : tools) {
    // The const lookup needs the key to exist, which holds because toolPreferences sets one for
    // each name in this same list.
    toolMap[std::string(tool)] = {{"enabled", preferences[std::string(tool) + "_enabled"]}};
  }
  // last_generated_at is sent as null, not left out, when there is no stored time.
  return {{"enabled", settings.enabled},
          {"hours_threshold", settings.hoursThreshold},
          {"auto_generate_priority", settings.autoGeneratePriority},
          {"pipeline_auto_draft", settings.pipelineAutoDraft},
          {"last_generated_at", settings.lastGeneratedAt ? nlohmann::json(*settings.lastGeneratedAt) : nlohmann::json()},
          {"tools", std::move(toolMap)}};
}

}  // namespace norva::briefing
