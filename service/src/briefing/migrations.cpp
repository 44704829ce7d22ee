#include "briefing/migrations.h"

namespace norva {

// The reply assistant's settings and the user's tool switches, the marks on e-mails the user
// handled or hid from the briefing, and the last briefing built per user.
std::vector<Migration> briefingMigrations() {
  return {
      {"briefing-001-assistant", R"sql(
CREATE TABLE reply_assistant_settings (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  enabled INTEGER NOT NULL,
  hours_threshold INTEGER NOT NULL,
  auto_generate_priority TEXT NOT NULL,
  pipeline_auto_draft TEXT NOT NULL,
  last_generated_at TEXT,
  updated_at TEXT NOT NULL
);
CREATE TABLE tool_preferences (
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  tool TEXT NOT NULL,
  enabled INTEGER NOT NULL,
  PRIMARY KEY (user_id, tool)
) WITHOUT ROWID;
CREATE TABLE handled_emails (
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  email_id TEXT NOT NULL REFERENCES emails(id) ON DELETE CASCADE,
  action_type TEXT NOT NULL,
  action_data TEXT,
  created_at TEXT NOT NULL,
  PRIMARY KEY (user_id, email_id, action_type)
) WITHOUT ROWID;
CREATE INDEX handled_emails_recent ON handled_emails(user_id, action_type, created_at);
CREATE TABLE daily_briefings (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  language TEXT NOT NULL,
  briefing TEXT NOT NULL,
  generated_at TEXT NOT NULL
);
)sql"},
  };
}

}  // namespace norva
