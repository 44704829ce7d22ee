#include "notifications/migrations.h"

namespace norva {

std::vector<Migration> notificationMigrations() {
  return {
      {"notifications-001-notifications", R"sql(
CREATE TABLE notifications (
  id TEXT PRIMARY KEY,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  notification_type TEXT NOT NULL,
  title TEXT NOT NULL,
  body TEXT NOT NULL DEFAULT '',
  data TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL,
  read_at TEXT
);
CREATE INDEX notifications_user_created ON notifications(user_id, created_at);
CREATE TABLE push_notification_preferences (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  morning_ready_enabled INTEGER NOT NULL DEFAULT 1,
  new_deals_enabled INTEGER NOT NULL DEFAULT 1,
  deal_alerts_enabled INTEGER NOT NULL DEFAULT 1,
  hot_leads_enabled INTEGER NOT NULL DEFAULT 1,
  quiet_hours_start TEXT,
  quiet_hours_end TEXT,
  updated_at TEXT NOT NULL
);
)sql"},
  };
}

}  // namespace norva
