#include "oauth/StateStore.h"

#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"

namespace norva::oauth {

namespace {

constexpr std::size_t maximumStateLength = 256;

std::optional<ConsentGrant> readGrant(Query& row) {
  if (!row.step()) return std::nullopt;
  return ConsentGrant{row.text(0), row.optionalText(1).value_or(""), row.optionalText(2).value_or(""),
                      row.text(3)};
}

std::optional<std::string> nonEmpty(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

std::string StateStore::issue(Connection& connection, const ConsentGrant& grant, TimePoint now,
                              std::chrono::seconds lifetime) {
  connection.query("DELETE FROM oauth_states WHERE expires_at <= ?").bind(unixSeconds(now)).run();
  const std::string state = randomToken();
  connection
      .query(
          "INSERT INTO oauth_states (state_hash, provider, tenant_id, user_id, language, expires_at) "
          "VALUES (?, ?, ?, ?, ?, ?)")
      .bind(sha256Hex(state))
      .bind(grant.provider)
      .bind(nonEmpty(grant.tenantId))
      .bind(nonEmpty(grant.userId))
      .bind(grant.language)
      .bind(unixSeconds(now + lifetime))
      .run();
  return state;
}

std::optional<ConsentGrant> StateStore::find(Connection& connection, const std::string& state,
                                             std::string_view provider, TimePoint now) {
  if (state.empty() || state.size() > maximumStateLength) return std::nullopt;
  auto row = connection.query(
      "SELECT provider, tenant_id, user_id, language FROM oauth_states "
      "WHERE state_hash = ? AND provider = ? AND expires_at > ?");
  row.bind(sha256Hex(state)).bind(provider).bind(unixSeconds(now));
  return readGrant(row);
}

std::optional<ConsentGrant> StateStore::consume(Connection& connection, const std::string& state,
                                                std::string_view provider, TimePoint now) {
  if (state.empty() || state.size() > maximumStateLength) return std::nullopt;
  auto row = connection.query(
      "DELETE FROM oauth_states WHERE state_hash = ? AND provider = ? AND expires_at > ? "
      "RETURNING provider, tenant_id, user_id, language");
  row.bind(sha256Hex(state)).bind(provider).bind(unixSeconds(now));
  return readGrant(row);
}

void StateStore::recordFailedAttempt(Connection& connection, const std::string& state) {
  const std::string hash = sha256Hex(state);
  connection.query("UPDATE oauth_states SET failed_attempts = failed_attempts + 1 WHERE state_hash = ?")
      .bind(hash)
      .run();
  connection.query("DELETE FROM oauth_states WHERE state_hash = ? AND failed_attempts >= ?")
      .bind(hash)
      .bind(maximumFailedAttempts)
      .run();
}

}  // namespace norva::oauth
