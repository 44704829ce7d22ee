#include "tasks/migrations.h"

namespace norva {

// A deadline is either a whole day (`due_date`, the user's calendar day) or an instant
// (`due_at`, UTC); never both. Which day an instant falls on is decided per request in the
// user's time zone, so a trip abroad moves nothing in the database.
std::vector<Migration> taskMigrations() {
  return {
      {"tasks-001-tasks", R"sql(
CREATE TABLE tasks (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  due_date TEXT,
  due_at TEXT,
  status TEXT NOT NULL DEFAULT 'pending',
  priority TEXT NOT NULL DEFAULT 'medium',
  category TEXT,
  tags TEXT NOT NULL DEFAULT '[]',
  source_email_id TEXT REFERENCES emails(id) ON DELETE SET NULL,
  deal_id TEXT REFERENCES deals(id) ON DELETE SET NULL,
  customer_id TEXT REFERENCES customers(id) ON DELETE SET NULL,
  reminder_minutes INTEGER,
  reminded_at TEXT,
  archived_at TEXT,
  deleted_at TEXT,
  completed_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX tasks_by_user ON tasks(user_id, tenant_id, status);
CREATE INDEX tasks_by_email ON tasks(source_email_id);
CREATE TABLE task_suggestions (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  email_id TEXT NOT NULL REFERENCES emails(id) ON DELETE CASCADE,
  task_description TEXT NOT NULL,
  due_date TEXT,
  priority TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'open',
  task_id TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX task_suggestions_by_email ON task_suggestions(email_id, status);
CREATE TABLE task_extractions (
  email_id TEXT PRIMARY KEY REFERENCES emails(id) ON DELETE CASCADE,
  extracted_at TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE activity_reminders (
  activity_id TEXT PRIMARY KEY REFERENCES deal_activities(id) ON DELETE CASCADE,
  reminded_at TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE user_time_zones (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  time_zone TEXT NOT NULL
) WITHOUT ROWID;
)sql"},
  };
}

}  // namespace norva
