#include "oauth/migrations.h"

namespace norva {

// One row per consent page handed out. Only the state's hash is kept; a mailbox state names the
// signed-in account that asked for it, a sign-on state names nobody yet.
std::vector<Migration> oauthMigrations() {
  return {
      {"oauth-001-states", R"sql(
CREATE TABLE oauth_states (
  state_hash TEXT PRIMARY KEY,
  provider TEXT NOT NULL,
  tenant_id TEXT REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT REFERENCES users(id) ON DELETE CASCADE,
  language TEXT NOT NULL,
  failed_attempts INTEGER NOT NULL DEFAULT 0,
  expires_at INTEGER NOT NULL
);
CREATE INDEX oauth_states_expiry ON oauth_states(expires_at);
-- Accounts that signed in through a sign-on provider. `passwordless`: the provider created the
-- account without a password, so the provider alone signs it in.
CREATE TABLE sign_on_identities (
  provider TEXT NOT NULL,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  passwordless INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  PRIMARY KEY (provider, user_id)
) WITHOUT ROWID;
)sql"},
  };
}

}  // namespace norva
