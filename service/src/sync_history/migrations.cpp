#include "sync_history/migrations.h"

namespace norva {

std::vector<Migration> syncHistoryMigrations() {
  return {
      {"sync-history-001-history", R"sql(
CREATE TABLE sync_history (
  id TEXT PRIMARY KEY,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  provider TEXT NOT NULL,
  integration_email TEXT,
  sync_status TEXT NOT NULL,
  sync_started_at TEXT NOT NULL,
  sync_completed_at TEXT,
  emails_analyzed INTEGER NOT NULL DEFAULT 0,
  customers_found INTEGER NOT NULL DEFAULT 0,
  deals_found INTEGER NOT NULL DEFAULT 0,
  tasks_extracted INTEGER NOT NULL DEFAULT 0,
  emails_created_new INTEGER,
  customers_created_new INTEGER,
  deals_created_new INTEGER,
  tasks_created_new INTEGER,
  tone_profile_created INTEGER NOT NULL DEFAULT 0,
  tone_profile_id TEXT,
  insufficient_emails_for_tone_profile INTEGER NOT NULL DEFAULT 0,
  industry_category_detected TEXT,
  industry_category_current TEXT,
  industry_category_previous TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX sync_history_user ON sync_history(user_id, created_at);
CREATE TABLE sync_widget_state (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  is_hidden INTEGER NOT NULL,
  updated_at TEXT NOT NULL
);
)sql"},
  };
}

}  // namespace norva
