#include "oauth/SignOnIdentities.h"

#include "core/Time.h"
#include "db/Connection.h"

namespace norva::oauth {

std::optional<bool> SignOnIdentities::isPasswordless(Connection& connection, std::string_view provider,
                                                     const std::string& userId) {
  auto row = connection.query("SELECT passwordless FROM sign_on_identities WHERE provider = ? AND user_id = ?");
  if (!row.bind(provider).bind(userId).step()) return std::nullopt;
  return row.boolean(0);
}

void SignOnIdentities::link(Connection& connection, std::string_view provider, const std::string& userId,
                            bool passwordless, TimePoint now) {
  connection
      .query(
          "INSERT INTO sign_on_identities (provider, user_id, passwordless, created_at) VALUES (?, ?, ?, ?) "
          "ON CONFLICT (provider, user_id) DO NOTHING")
      .bind(provider)
      .bind(userId)
      .bind(passwordless)
      .bind(formatIsoTime(now))
      .run();
}

}  // namespace norva::oauth
