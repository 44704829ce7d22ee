#include "styles/migrations.h"

namespace norva {

// A user's own writing styles, each the whole profile record as JSON (the fields the editor
// changes come and go together), and which style the user picked. The standard styles are
// built in and never stored.
std::vector<Migration> styleMigrations() {
  return {
      {"styles-001-tone-profiles", R"sql(
CREATE TABLE tone_profiles (
  id TEXT PRIMARY KEY,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  profile TEXT NOT NULL,
  shared_with_organization INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX tone_profiles_user ON tone_profiles(user_id, created_at);
CREATE TABLE tone_profile_choices (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  profile_id TEXT NOT NULL
);
)sql"},
  };
}

}  // namespace norva
