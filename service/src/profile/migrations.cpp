#include "profile/migrations.h"

namespace norva {

std::vector<Migration> profileMigrations() {
  return {
      {"profile-001-preferences", R"sql(
CREATE TABLE user_preferences (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  theme_preference TEXT NOT NULL DEFAULT 'system',
  dark_mode INTEGER NOT NULL DEFAULT 0,
  app_mode TEXT,
  updated_at TEXT NOT NULL
);
)sql"},
  };
}

}  // namespace norva
