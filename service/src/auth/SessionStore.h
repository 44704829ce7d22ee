#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {

class Connection;

struct SessionTokens {
  std::string accessToken;
  std::string refreshToken;  // empty when only the access token was renewed
  std::string tenantId;
  std::string userId;
  std::int64_t expiresIn = 0;
};

struct TokenLifetimes {
  std::int64_t accessSeconds;
  std::int64_t refreshSeconds;
};

// Access and refresh tokens: random, handed out once, stored only as SHA-256 hashes, and kept in
// separate tables so that one kind can never stand in for the other.
class SessionStore {
 public:
  explicit SessionStore(TokenLifetimes lifetimes) : lifetimes_(lifetimes) {}

  // A new refresh token and a first access token for the user.
  SessionTokens open(Connection& connection, const std::string& tenantId,
                     const std::string& userId, TimePoint now) const;
  // A new access token for a valid refresh token; the refresh token itself stays in use.
  std::optional<SessionTokens> refresh(Connection& connection, const std::string& refreshToken,
                                       TimePoint now) const;
  std::optional<Identity> authenticate(Connection& connection, const std::string& accessToken,
                                       TimePoint now) const;
  // Ends every session of the user except the one `keep` belongs to.
  void closeOtherSessions(Connection& connection, const Identity& keep) const;

 private:
  std::string issueAccessToken(Connection& connection, const std::string& tenantId,
                               const std::string& userId, const std::string& refreshHash,
                               TimePoint now) const;

  TokenLifetimes lifetimes_;
};

}  // namespace norva
