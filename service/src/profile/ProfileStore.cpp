#include "profile/ProfileStore.h"

#include "core/Time.h"
#include "db/Connection.h"
#include "http/HttpError.h"

namespace norva {

namespace {

HttpError accountGone() { return unauthorized("The account no longer exists"); }

std::string firstWord(const std::string& name) {
  const auto start = name.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  return name.substr(start, name.find(' ', start) - start);
}

}  // namespace

nlohmann::json ProfileStore::profile(Connection& connection, const Identity& identity) {
  auto row = connection.query(
      "SELECT u.id, u.email, u.name, u.language, u.role, u.created_at, t.id, t.name "
      "FROM users u JOIN tenants t ON t.id = u.tenant_id WHERE u.id = ? AND u.tenant_id = ?");
  if (!row.bind(identity.userId).bind(identity.tenantId).step()) throw accountGone();
  const std::string name = row.text(2);
  const std::string role = row.text(4);
  const std::string organizationName = row.text(7);
  nlohmann::json organization = nullptr;
  if (!organizationName.empty()) {
    organization = {{"id", row.text(6)}, {"name", organizationName}, {"role", role}};
  }
  return {{"id", row.text(0)},          {"tenant_id", row.text(6)}, {"email", row.text(1)},
          {"name", name},               {"first_name", firstWord(name)},
          {"language", row.text(3)},    {"role", role},
          {"created_at", row.text(5)},  {"organization", organization}};
}

void ProfileStore::updateProfile(Connection& connection, const Identity& identity,
                                 const std::optional<std::string>& name,
                                 const std::optional<std::string>& language, TimePoint now) {
  connection
      .query(
          "UPDATE users SET name = COALESCE(?, name), language = COALESCE(?, language), "
          "updated_at = ? WHERE id = ? AND tenant_id = ?")
      .bind(name)
      .bind(language)
      .bind(formatIsoTime(now))
      .bind(identity.userId)
      .bind(identity.tenantId)
      .run();
  if (connection.changes() == 0) throw accountGone();
}

nlohmann::json ProfileStore::preferences(Connection& connection, const Identity& identity) {
  auto row = connection.query(
      "SELECT theme_preference, dark_mode, app_mode FROM user_preferences "
      "WHERE user_id = ? AND tenant_id = ?");
  if (!row.bind(identity.userId).bind(identity.tenantId).step()) {
    return {{"theme_preference", "system"}, {"dark_mode", false}, {"app_mode", nullptr}};
  }
  const auto appMode = row.optionalText(2);
  return {{"theme_preference", row.text(0)},
          {"dark_mode", row.boolean(1)},
          {"app_mode", appMode ? nlohmann::json(*appMode) : nlohmann::json(nullptr)}};
}

void ProfileStore::updatePreferences(Connection& connection, const Identity& identity,
                                     const nlohmann::json& changes, TimePoint now) {
  auto merged = preferences(connection, identity);
  for (const auto& [key, value] : changes.items()) merged[key] = value;
  connection
      .query(
          "INSERT INTO user_preferences (user_id, tenant_id, theme_preference, dark_mode, "
          "app_mode, updated_at) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (user_id) DO UPDATE SET "
          "theme_preference = excluded.theme_preference, dark_mode = excluded.dark_mode, "
          "app_mode = excluded.app_mode, updated_at = excluded.updated_at")
      .bind(identity.userId)
      .bind(identity.tenantId)
      .bind(merged["theme_preference"].get<std::string>())
      .bind(merged["dark_mode"].get<bool>())
      .bind(merged["app_mode"].is_string()
                ? std::optional<std::string>(merged["app_mode"].get<std::string>())
                : std::nullopt)
      .bind(formatIsoTime(now))
      .run();
}

nlohmann::json ProfileStore::tenant(Connection& connection, const Identity& identity) {
  auto row = connection.query(
      "SELECT id, name, industry_category, industry, industry_detection_source, created_at "
      "FROM tenants WHERE id = ?");
  if (!row.bind(identity.tenantId).step()) throw accountGone();
  const auto optional = [](const std::optional<std::string>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
  };
  return {{"id", row.text(0)},
          {"name", row.text(1)},
          {"industry_category", row.text(2)},
          {"industry", optional(row.optionalText(3))},
          {"industry_detection_source", optional(row.optionalText(4))},
          {"created_at", row.text(5)}};
}

std::string ProfileStore::role(Connection& connection, const Identity& identity) {
  auto row = connection.query("SELECT role FROM users WHERE id = ? AND tenant_id = ?");
  if (!row.bind(identity.userId).bind(identity.tenantId).step()) throw accountGone();
  return row.text(0);
}

void ProfileStore::updateTenant(Connection& connection, const Identity& identity,
                                const nlohmann::json& changes, TimePoint now) {
  auto merged = tenant(connection, identity);
  for (const auto& [key, value] : changes.items()) merged[key] = value;
  const auto optional = [](const nlohmann::json& value) {
    return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
  };
  connection
      .query(
          "UPDATE tenants SET name = ?, industry_category = ?, industry = ?, "
          "industry_detection_source = ?, updated_at = ? WHERE id = ?")
      .bind(merged["name"].get<std::string>())
      .bind(merged["industry_category"].get<std::string>())
      .bind(optional(merged["industry"]))
      .bind(optional(merged["industry_detection_source"]))
      .bind(formatIsoTime(now))
      .bind(identity.tenantId)
      .run();
}

}  // namespace norva
