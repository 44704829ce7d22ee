#include "auth/SessionStore.h"

#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"

namespace norva {

std::string SessionStore::issueAccessToken(Connection& connection, const std::string& tenantId,
                                           const std::string& userId,
                                           const std::string& refreshHash, TimePoint now) const {
  const auto nowSeconds = unixSeconds(now);
  connection.query("DELETE FROM access_tokens WHERE user_id = ? AND expires_at <= ?")
      .bind(userId)
      .bind(nowSeconds)
      .run();
  const std::string token = randomToken();
  connection
      .query(
          "INSERT INTO access_tokens (token_hash, tenant_id, user_id, refresh_token_hash, "
          "expires_at) VALUES (?, ?, ?, ?, ?)")
      .bind(sha256Hex(token))
      .bind(tenantId)
      .bind(userId)
      .bind(refreshHash)
      .bind(nowSeconds + lifetimes_.accessSeconds)
      .run();
  return token;
}

SessionTokens SessionStore::open(Connection& connection, const std::string& tenantId,
                                 const std::string& userId, TimePoint now) const {
  const auto nowSeconds = unixSeconds(now);
  connection.query("DELETE FROM refresh_tokens WHERE user_id = ? AND expires_at <= ?")
      .bind(userId)
      .bind(nowSeconds)
      .run();
  const std::string refreshToken = randomToken();
  const std::string refreshHash = sha256Hex(refreshToken);
  connection
      .query(
          "INSERT INTO refresh_tokens (token_hash, tenant_id, user_id, created_at, expires_at) "
          "VALUES (?, ?, ?, ?, ?)")
      .bind(refreshHash)
      .bind(tenantId)
      .bind(userId)
      .bind(formatIsoTime(now))
      .bind(nowSeconds + lifetimes_.refreshSeconds)
      .run();
  return {issueAccessToken(connection, tenantId, userId, refreshHash, now), refreshToken, tenantId,
          userId, lifetimes_.accessSeconds};
}

std::optional<SessionTokens> SessionStore::refresh(Connection& connection,
                                                   const std::string& refreshToken,
                                                   TimePoint now) const {
  const std::string refreshHash = sha256Hex(refreshToken);
  std::string tenantId;
  std::string userId;
  {
    auto found = connection.query(
        "SELECT tenant_id, user_id FROM refresh_tokens WHERE token_hash = ? AND expires_at > ?");
    if (!found.bind(refreshHash).bind(unixSeconds(now)).step()) return std::nullopt;
    tenantId = found.text(0);
    userId = found.text(1);
  }
  return SessionTokens{issueAccessToken(connection, tenantId, userId, refreshHash, now), {},
                       tenantId, userId, lifetimes_.accessSeconds};
}

std::optional<Identity> SessionStore::authenticate(Connection& connection,
                                                   const std::string& accessToken,
                                                   TimePoint now) const {
  const std::string tokenHash = sha256Hex(accessToken);
  auto found = connection.query(
      "SELECT tenant_id, user_id FROM access_tokens WHERE token_hash = ? AND expires_at > ?");
  if (!found.bind(tokenHash).bind(unixSeconds(now)).step()) return std::nullopt;
  return Identity{found.text(0), found.text(1), tokenHash};
}

void SessionStore::closeOtherSessions(Connection& connection, const Identity& keep) const {
  std::optional<std::string> keptRefreshHash;
  {
    auto current =
        connection.query("SELECT refresh_token_hash FROM access_tokens WHERE token_hash = ?");
    if (current.bind(keep.accessTokenHash).step()) keptRefreshHash = current.optionalText(0);
  }
  connection
      .query(
          "DELETE FROM refresh_tokens WHERE user_id = ? AND tenant_id = ? "
          "AND token_hash IS NOT ?")
      .bind(keep.userId)
      .bind(keep.tenantId)
      .bind(keptRefreshHash)
      .run();
  connection
      .query(
          "DELETE FROM access_tokens WHERE user_id = ? AND tenant_id = ? AND token_hash != ?")
      .bind(keep.userId)
      .bind(keep.tenantId)
      .bind(keep.accessTokenHash)
      .run();
}

}  // namespace norva
