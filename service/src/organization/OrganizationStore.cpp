#include "organization/OrganizationStore.h"

#include "core/Crypto.h"
#include "db/Connection.h"

namespace norva {

namespace {

// Settings are stored as JSON text; a damaged value reads as no settings rather than failing
// the whole organisation.
nlohmann::json parsedSettings(const std::string& text) {
  auto settings = nlohmann::json::parse(text, nullptr, false);
  return settings.is_object() ? settings : nlohmann::json::object();
}

std::optional<std::string> organizationIdOf(Connection& connection, const Identity& identity) {
  auto row = connection.query(
      "SELECT organization_id FROM organization_members WHERE tenant_id = ? AND user_id = ?");
  if (!row.bind(identity.tenantId).bind(identity.userId).step()) return std::nullopt;
  return row.text(0);
}

}  // namespace

std::optional<nlohmann::json> OrganizationStore::organizationOf(Connection& connection,
                                                                const Identity& identity) {
  auto row = connection.query(
      "SELECT o.id, o.name, o.settings, o.created_at, m.role FROM organization_members m "
      "JOIN organizations o ON o.id = m.organization_id WHERE m.tenant_id = ? AND m.user_id = ?");
  if (!row.bind(identity.tenantId).bind(identity.userId).step()) return std::nullopt;
  return nlohmann::json{{"id", row.text(0)},
                        {"name", row.text(1)},
                        {"settings", parsedSettings(row.text(2))},
                        {"created_at", row.text(3)},
                        {"role", row.text(4)}};
}

std::optional<nlohmann::json> OrganizationStore::membersOf(Connection& connection,
                                                           const Identity& identity) {
  const auto organizationId = organizationIdOf(connection, identity);
  if (!organizationId) return std::nullopt;
  auto row = connection.query(
      "SELECT m.user_id, m.tenant_id, t.name, u.name, u.email, m.role, m.joined_at "
      "FROM organization_members m JOIN tenants t ON t.id = m.tenant_id "
      "JOIN users u ON u.id = m.user_id WHERE m.organization_id = ? "
      "ORDER BY CASE m.role WHEN 'owner' THEN 0 WHEN 'admin' THEN 1 ELSE 2 END, m.joined_at, u.email");
  row.bind(*organizationId);
  auto members = nlohmann::json::array();
  while (row.step()) {
    members.push_back({{"id", row.text(0)},
                       {"user_id", row.text(0)},
                       {"tenant_id", row.text(1)},
                       {"tenant_name", row.text(2)},
                       {"name", row.text(3)},
                       {"user_email", row.text(4)},
                       {"email", row.text(4)},
                       {"role", row.text(5)},
                       {"avatar_url", nullptr},
                       {"joined_at", row.text(6)}});
  }
  return members;
}

std::string OrganizationStore::create(Connection& connection, const Identity& identity,
                                      const std::string& name, const nlohmann::json& settings,
                                      TimePoint now) {
  const std::string id = newId();
  const std::string time = formatIsoTime(now);
  connection
      .query("INSERT INTO organizations (id, name, settings, created_at, updated_at) VALUES (?, ?, ?, ?, ?)")
      .bind(id)
      .bind(name)
      .bind(settings.dump())
      .bind(time)
      .bind(time)
      .run();
  addMember(connection, id, identity, "owner", now);
  return id;
}

void OrganizationStore::addMember(Connection& connection, const std::string& organizationId,
                                  const Identity& member, const std::string& role, TimePoint now) {
  connection
      .query(
          "INSERT INTO organization_members (organization_id, tenant_id, user_id, role, joined_at) "
          "VALUES (?, ?, ?, ?, ?)")
      .bind(organizationId)
      .bind(member.tenantId)
      .bind(member.userId)
      .bind(role)
      .bind(formatIsoTime(now))
      .run();
}

}  // namespace norva
