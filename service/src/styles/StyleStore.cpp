#include "styles/StyleStore.h"

#include <array>

#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "http/HttpError.h"
#include "styles/WritingStyle.h"

namespace norva::styles {

namespace {

std::optional<std::string> chosenId(Connection& connection, const Identity& identity) {
  auto row = connection.query("SELECT profile_id FROM tone_profile_choices WHERE user_id = ? AND tenant_id = ?");
  if (!row.bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  return row.text(0);
}

// The selected id: the stored choice, else the standard style of the UI language.
std::string selectedId(Connection& connection, const Identity& identity, const std::string& uiLanguage) {
  return chosenId(connection, identity).value_or("standard-" + standardProfile(uiLanguage)["language"].get<std::string>());
}

nlohmann::json ownProfile(const Query& row, const std::string& selected, bool fromColleague = false) {
  auto profile = nlohmann::json::parse(row.text(2), nullptr, false);
  if (!profile.is_object()) profile = nlohmann::json::object();
  profile["id"] = row.text(0);
  profile["name"] = row.text(1);
  profile["shared_with_organization"] = row.boolean(3);
  // Set for a style another member shares with the organisation; the owner's own are never.
  profile["is_organization_shared"] = fromColleague;
  profile["is_global"] = false;
  profile["created_at"] = row.text(4);
  profile["is_default"] = row.text(0) == selected;
  return profile;
}

constexpr const char* ownColumns = "SELECT id, name, profile, shared_with_organization, created_at FROM tone_profiles ";

// Styles other members of the caller's organisation share, while the organisation has style
// sharing switched on.
constexpr const char* colleagueStyles =
    "SELECT p.id, p.name, p.profile, p.shared_with_organization, p.created_at FROM tone_profiles p "
    "JOIN organization_members theirs ON theirs.tenant_id = p.tenant_id AND theirs.user_id = p.user_id "
    "JOIN organization_members mine ON mine.organization_id = theirs.organization_id "
    "JOIN organizations o ON o.id = mine.organization_id "
    "WHERE mine.tenant_id = ? AND mine.user_id = ? AND p.user_id != ? AND p.shared_with_organization = 1 "
    "AND json_extract(o.settings, '$.sharing.tone_profiles.enabled') = 1 ";

Query& bindCaller(Query& query, const Identity& identity) {
  return query.bind(identity.tenantId).bind(identity.userId).bind(identity.userId);
}

// Fields the editor may change and the JSON type each must have.
struct EditableField {
  const char* name;
  nlohmann::json::value_t type;
  bool nullable;
};

constexpr std::array<EditableField, 14> editableFields{{
    {"style_descriptors", nlohmann::json::value_t::array, false},
    {"banned_phrases", nlohmann::json::value_t::array, false},
    {"preferred_opening", nlohmann::json::value_t::string, true},
    {"preferred_closing", nlohmann::json::value_t::string, true},
    {"email_signature", nlohmann::json::value_t::string, true},
    {"examples", nlohmann::json::value_t::string, true},
    {"example_emails", nlohmann::json::value_t::array, true},
    {"context_variations", nlohmann::json::value_t::object, true},
    {"personality_markers", nlohmann::json::value_t::object, true},
    {"language_preferences", nlohmann::json::value_t::object, true},
    {"structural_preferences", nlohmann::json::value_t::object, true},
    {"language", nlohmann::json::value_t::string, true},
    {"email_address", nlohmann::json::value_t::string, true},
    {"is_default", nlohmann::json::value_t::boolean, false},
}};

}  // namespace

nlohmann::json StyleStore::list(Connection& connection, const Identity& identity, const std::string& uiLanguage) {
  const auto selected = selectedId(connection, identity, uiLanguage);
  nlohmann::json global = nlohmann::json::array();
  for (auto profile : standardProfiles()) {
    profile["is_default"] = profile["id"] == selected;
    global.push_back(std::move(profile));
  }
  nlohmann::json personal = nlohmann::json::array();
  auto rows = connection.query(std::string(ownColumns) + "WHERE user_id = ? AND tenant_id = ? ORDER BY created_at, rowid");
  rows.bind(identity.userId).bind(identity.tenantId);
  while (rows.step()) personal.push_back(ownProfile(rows, selected));
  auto shared = connection.query(std::string(colleagueStyles) + "ORDER BY p.created_at, p.rowid");
  bindCaller(shared, identity);
  while (shared.step()) personal.push_back(ownProfile(shared, selected, true));
  return {{"global_styles", std::move(global)}, {"personal_styles", std::move(personal)}};
}

std::optional<nlohmann::json> StyleStore::find(Connection& connection, const Identity& identity, const std::string& id,
                                               const std::string& uiLanguage) {
  const auto selected = selectedId(connection, identity, uiLanguage);
  if (isStandardId(id)) {
    for (auto profile : standardProfiles()) {
      if (profile["id"] != id) continue;
      profile["is_default"] = id == selected;
      return profile;
    }
  }
  auto row = connection.query(std::string(ownColumns) + "WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return ownProfile(row, selected);
  auto shared = connection.query(std::string(colleagueStyles) + "AND p.id = ?");
  if (bindCaller(shared, identity).bind(id).step()) return ownProfile(shared, selected, true);
  return std::nullopt;
}

nlohmann::json StyleStore::selected(Connection& connection, const Identity& identity, const std::string& uiLanguage) {
  if (auto profile = find(connection, identity, selectedId(connection, identity, uiLanguage), uiLanguage)) {
    return *profile;
  }
  return standardProfile(uiLanguage);
}

std::string StyleStore::add(Connection& connection, const Identity& identity, nlohmann::json profile, bool choose,
                            TimePoint now) {
  const auto id = newId();
  const auto name = profile.value("name", std::string());
  for (const auto* key : {"id", "name", "is_default", "is_global", "shared_with_organization", "is_organization_shared",
                          "created_at"}) {
    profile.erase(key);
  }
  const auto time = formatIsoTime(now);
  connection
      .query("INSERT INTO tone_profiles (id, tenant_id, user_id, name, profile, created_at, updated_at) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind(id).bind(identity.tenantId).bind(identity.userId).bind(name).bind(profile.dump()).bind(time).bind(time)
      .run();
  if (choose) select(connection, identity, id);
  return id;
}

std::optional<nlohmann::json> StyleStore::update(Connection& connection, const Identity& identity,
                                                 const std::string& id, const nlohmann::json& changes,
                                                 const std::string& uiLanguage, TimePoint now) {
  auto row = connection.query("SELECT name, profile FROM tone_profiles WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  auto name = row.text(0);
  auto profile = nlohmann::json::parse(row.text(1), nullptr, false);
  if (!profile.is_object()) profile = nlohmann::json::object();
  if (changes.contains("name")) {
    if (!changes["name"].is_string() || changes["name"].get<std::string>().find_first_not_of(" \t") == std::string::npos) {
      throw invalidField("Field 'name' must be a non-empty text");
    }
    name = changes["name"].get<std::string>();
  }
  bool choose = false;
  for (const auto& field : editableFields) {
    if (!changes.contains(field.name)) continue;
    const auto& value = changes[field.name];
    if (value.is_null() && field.nullable) {
      profile[field.name] = nullptr;
    } else if (value.type() != field.type) {
      throw invalidField("Field '" + std::string(field.name) + "' has the wrong type");
    } else if (std::string_view(field.name) == "is_default") {
      choose = value.get<bool>();
    } else {
      profile[field.name] = value;
    }
  }
  connection.query("UPDATE tone_profiles SET name = ?, profile = ?, updated_at = ? WHERE id = ?")
      .bind(name).bind(profile.dump()).bind(formatIsoTime(now)).bind(id).run();
  if (choose) select(connection, identity, id);
  return find(connection, identity, id, uiLanguage);
}

bool StyleStore::remove(Connection& connection, const Identity& identity, const std::string& id) {
  connection.query("DELETE FROM tone_profiles WHERE id = ? AND user_id = ? AND tenant_id = ?")
      .bind(id).bind(identity.userId).bind(identity.tenantId).run();
  if (connection.changes() == 0) return false;
  connection.query("DELETE FROM tone_profile_choices WHERE user_id = ? AND profile_id = ?")
      .bind(identity.userId).bind(id).run();
  return true;
}

bool StyleStore::select(Connection& connection, const Identity& identity, const std::string& id) {
  if (!isStandardId(id)) {
    auto own = connection.query("SELECT 1 FROM tone_profiles WHERE id = ? AND user_id = ? AND tenant_id = ?");
    auto shared = connection.query(std::string(colleagueStyles) + "AND p.id = ?");
    if (!own.bind(id).bind(identity.userId).bind(identity.tenantId).step() &&
        !bindCaller(shared, identity).bind(id).step()) {
      return false;
    }
  }
  connection
      .query("INSERT INTO tone_profile_choices (user_id, tenant_id, profile_id) VALUES (?, ?, ?) "
             "ON CONFLICT (user_id) DO UPDATE SET profile_id = excluded.profile_id")
      .bind(identity.userId).bind(identity.tenantId).bind(id).run();
  return true;
}

bool StyleStore::share(Connection& connection, const Identity& identity, const std::string& id, bool shared,
                       TimePoint now) {
  connection
      .query("UPDATE tone_profiles SET shared_with_organization = ?, updated_at = ? "
             "WHERE id = ? AND user_id = ? AND tenant_id = ?")
      .bind(shared).bind(formatIsoTime(now)).bind(id).bind(identity.userId).bind(identity.tenantId).run();
  return connection.changes() > 0;
}

bool StyleStore::hasOwn(Connection& connection, const Identity& identity) {
  auto row = connection.query("SELECT 1 FROM tone_profiles WHERE user_id = ? AND tenant_id = ? LIMIT 1");
  return row.bind(identity.userId).bind(identity.tenantId).step();
}

}  // namespace norva::styles
