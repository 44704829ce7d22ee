/*
 * Defines the tables and indexes for deals and what surrounds them: stage history, activities,
 * linked mail, signals, proposals, notifications, events and the mail scan position. They come as
 * a single migration whose SQL creates `deals` first, since most of the other tables refer to it.
 * Child rows that reference a deal are declared to go when it is deleted, while deleting a
 * customer only empties the deal's customer_id. The scoring code reads signals, activities and
 * mail links from here and writes its result to the deal's score columns.
 */
#include "deals/migrations.h"

namespace norva {

// The pipeline. Every row carries tenant and user, so each read is scoped without a join.
// Signals, suggestions and notifications keep the message they came from (`email_id`).
std::vector<Migration> dealMigrations() {
  // Some rules live only in the SQL. deal_stage_history and deal_emails hold no user or tenant, so
  // reading them needs a check through the deal or the mail. A signal type is stored once per deal
  // and mail, but SQLite treats nulls as distinct, so signals without an email_id may repeat. A
  // user has one suggested deal per customer address, whatever its status. Times and dates are
  // text and compared as text, so writers must keep one sortable format. The 'pending' default on
  // activities is the value analyzeDeal counts.
  return {
      {"deals-001-pipeline", R"sql(
CREATE TABLE deals (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  customer_id TEXT REFERENCES customers(id) ON DELETE SET NULL,
  title TEXT NOT NULL,
  description TEXT,
  value REAL,
  stage TEXT NOT NULL,
  priority TEXT NOT NULL DEFAULT 'medium',
  probability INTEGER,
  probability_manually_set INTEGER NOT NULL DEFAULT 0,
  win_score REAL,
  health_score REAL,
  analysis TEXT,
  last_analyzed_at TEXT,
  organization_id TEXT,
  archived_at TEXT,
  expected_close_date TEXT,
  stage_changed_at TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX deals_by_user ON deals(user_id, created_at, seq);
CREATE INDEX deals_by_customer ON deals(customer_id);
CREATE TABLE deal_stage_history (
  id TEXT PRIMARY KEY,
  deal_id TEXT NOT NULL REFERENCES deals(id) ON DELETE CASCADE,
  from_stage TEXT,
  to_stage TEXT NOT NULL,
  source TEXT NOT NULL,
  changed_at TEXT NOT NULL
);
CREATE INDEX deal_stage_history_deal ON deal_stage_history(deal_id, changed_at);
CREATE TABLE deal_activities (
  id TEXT PRIMARY KEY,
  deal_id TEXT NOT NULL REFERENCES deals(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  activity_type TEXT NOT NULL,
  title TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  due_date TEXT NOT NULL,
  due_time TEXT,
  reminder_email INTEGER NOT NULL DEFAULT 0,
  status TEXT NOT NULL DEFAULT 'pending',
  created_at TEXT NOT NULL
);
CREATE INDEX deal_activities_deal ON deal_activities(deal_id, due_date);
CREATE TABLE deal_emails (
  deal_id TEXT NOT NULL REFERENCES deals(id) ON DELETE CASCADE,
  email_id TEXT NOT NULL REFERENCES emails(id) ON DELETE CASCADE,
  PRIMARY KEY (deal_id, email_id)
) WITHOUT ROWID;
CREATE INDEX deal_emails_email ON deal_emails(email_id);
CREATE TABLE deal_signals (
  id TEXT PRIMARY KEY,
  deal_id TEXT NOT NULL REFERENCES deals(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  email_id TEXT,
  signal_type TEXT NOT NULL,
  signal_strength REAL NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  signal_at TEXT NOT NULL,
  created_at TEXT NOT NULL,
  UNIQUE (deal_id, email_id, signal_type)
);
CREATE INDEX deal_signals_deal ON deal_signals(deal_id, signal_at);
CREATE TABLE deal_stage_suggestions (
  id TEXT PRIMARY KEY,
  deal_id TEXT NOT NULL REFERENCES deals(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  email_id TEXT,
  current_stage TEXT NOT NULL,
  suggested_stage TEXT NOT NULL,
  confidence REAL NOT NULL,
  reason TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL DEFAULT 'pending',
  created_at TEXT NOT NULL,
  resolved_at TEXT
);
CREATE INDEX deal_stage_suggestions_user ON deal_stage_suggestions(user_id, status, created_at);
CREATE TABLE suggested_deals (
  id TEXT PRIMARY KEY,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  email_id TEXT NOT NULL,
  title TEXT NOT NULL,
  value REAL,
  currency TEXT NOT NULL DEFAULT 'DKK',
  customer_name TEXT NOT NULL DEFAULT '',
  customer_email TEXT NOT NULL,
  stage TEXT NOT NULL DEFAULT 'kontakt',
  reason TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL DEFAULT 'pending',
  deal_id TEXT,
  created_at TEXT NOT NULL,
  UNIQUE (user_id, customer_email)
);
CREATE INDEX suggested_deals_email ON suggested_deals(email_id);
CREATE TABLE deal_notifications (
  id TEXT PRIMARY KEY,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  deal_id TEXT NOT NULL REFERENCES deals(id) ON DELETE CASCADE,
  notification_type TEXT NOT NULL,
  details TEXT NOT NULL DEFAULT '{}',
  suggestion_id TEXT,
  created_at TEXT NOT NULL,
  dismissed_at TEXT
);
CREATE INDEX deal_notifications_user ON deal_notifications(user_id, dismissed_at, created_at);
CREATE TABLE deal_events (
  id TEXT PRIMARY KEY,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  deal_id TEXT NOT NULL REFERENCES deals(id) ON DELETE CASCADE,
  event_type TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX deal_events_user ON deal_events(user_id, created_at);
-- How far the assistant has read each user's mail, and when it last looked for silence.
CREATE TABLE deal_mail_scans (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  last_email_seq INTEGER NOT NULL DEFAULT 0,
  silence_checked_at TEXT
);
)sql"},
  };
}

}  // namespace norva
