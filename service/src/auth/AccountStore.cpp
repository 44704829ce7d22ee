#include "auth/AccountStore.h"

#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "http/HttpError.h"

namespace norva {

AccountIds AccountStore::create(Connection& connection, const NewAccount& account, TimePoint now) {
  if (findByEmail(connection, account.email)) {
    throw conflict("An account with this email already exists");
  }
  const std::string createdAt = formatIsoTime(now);
  AccountIds ids{newId(), newId()};
  connection
      .query("INSERT INTO tenants (id, name, created_at, updated_at) VALUES (?, ?, ?, ?)")
      .bind(ids.tenantId)
      .bind(account.tenantName)
      .bind(createdAt)
      .bind(createdAt)
      .run();
  connection
      .query(
          "INSERT INTO users (id, tenant_id, email, name, password_hash, role, terms_version, "
          "terms_accepted_at, created_at, updated_at) VALUES (?, ?, ?, ?, ?, 'owner', ?, ?, ?, ?)")
      .bind(ids.userId)
      .bind(ids.tenantId)
      .bind(account.email)
      .bind(account.name)
      .bind(account.passwordHash)
      .bind(account.termsVersion)
      .bind(createdAt)
      .bind(createdAt)
      .bind(createdAt)
      .run();
  return ids;
}

std::optional<Credentials> AccountStore::findByEmail(Connection& connection,
                                                     const std::string& email) {
  auto found =
      connection.query("SELECT tenant_id, id, password_hash FROM users WHERE email = ?");
  if (!found.bind(email).step()) return std::nullopt;
  return Credentials{found.text(0), found.text(1), found.text(2)};
}

std::optional<std::string> AccountStore::passwordHash(Connection& connection,
                                                      const std::string& tenantId,
                                                      const std::string& userId) {
  auto found =
      connection.query("SELECT password_hash FROM users WHERE id = ? AND tenant_id = ?");
  if (!found.bind(userId).bind(tenantId).step()) return std::nullopt;
  return found.text(0);
}

std::optional<StoredPassword> AccountStore::storedPassword(Connection& connection,
                                                          const std::string& tenantId,
                                                          const std::string& userId) {
  auto found = connection.query("SELECT email, password_hash FROM users WHERE id = ? AND tenant_id = ?");
  if (!found.bind(userId).bind(tenantId).step()) return std::nullopt;
  return StoredPassword{found.text(0), found.text(1)};
}

void AccountStore::setPasswordHash(Connection& connection, const std::string& tenantId,
                                   const std::string& userId, const std::string& hash,
                                   TimePoint now) {
  connection
      .query("UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ? AND tenant_id = ?")
      .bind(hash)
      .bind(formatIsoTime(now))
      .bind(userId)
      .bind(tenantId)
      .run();
}

void AccountStore::remove(Connection& connection, const std::string& tenantId,
                          const std::string& userId) {
  connection.query("DELETE FROM users WHERE id = ? AND tenant_id = ?").bind(userId).bind(tenantId).run();
  connection
      .query(
          "DELETE FROM tenants WHERE id = ? AND NOT EXISTS "
          "(SELECT 1 FROM users WHERE tenant_id = ?)")
      .bind(tenantId)
      .bind(tenantId)
      .run();
}

}  // namespace norva
