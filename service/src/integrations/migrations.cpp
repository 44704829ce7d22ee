#include "integrations/migrations.h"

namespace norva {

// A user's mailbox connections. `sync_status` is only ever "running" (a sync began and has not
// ended), "completed" or "failed"; the phases of a running sync live in memory, so a sync cut
// off by a restart is seen as "running" with no sync in memory, and reported as interrupted.
std::vector<Migration> integrationMigrations() {
  return {
      {"integrations-001-connections", R"sql(
CREATE TABLE integrations (
  id TEXT PRIMARY KEY,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  integration_type TEXT NOT NULL,
  email TEXT NOT NULL,
  connected_at TEXT NOT NULL,
  sync_status TEXT,
  sync_started_at TEXT,
  sync_completed_at TEXT,
  sync_error TEXT,
  sync_result TEXT NOT NULL DEFAULT '{}',
  UNIQUE (user_id, integration_type)
);
)sql"},
  };
}

}  // namespace norva
