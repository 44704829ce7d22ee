#include "calendar/migrations.h"

namespace norva {

// Events of the user's connected calendars, booking links with their bookings, meetings proposed
// from mail, the activity preferences and the mail assistant agent. Times are UTC texts
// ("2025-03-01T09:30:00Z"), so they sort and compare as text.
std::vector<Migration> calendarMigrations() {
  return {
      {"calendar-001-events", R"sql(
CREATE TABLE calendar_events (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  provider TEXT NOT NULL,
  calendar_id TEXT NOT NULL,
  title TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  location TEXT NOT NULL DEFAULT '',
  attendees TEXT NOT NULL DEFAULT '[]',
  start_at TEXT NOT NULL,
  end_at TEXT NOT NULL,
  all_day INTEGER NOT NULL DEFAULT 0,
  -- Where the event came from: an invitation's UID, a booking, a proposal from mail.
  source_key TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  UNIQUE (user_id, source_key)
);
CREATE INDEX calendar_events_by_time ON calendar_events(user_id, tenant_id, start_at);
CREATE TABLE booking_owners (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  name TEXT NOT NULL UNIQUE
) WITHOUT ROWID;
CREATE TABLE booking_links (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  slug TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  duration_minutes INTEGER NOT NULL DEFAULT 30,
  location TEXT NOT NULL DEFAULT '',
  calendar_integration_id TEXT,
  is_active INTEGER NOT NULL DEFAULT 1,
  language TEXT,
  time_zone TEXT NOT NULL,
  created_at TEXT NOT NULL,
  UNIQUE (user_id, slug)
);
CREATE TABLE bookings (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  link_id TEXT NOT NULL REFERENCES booking_links(id) ON DELETE CASCADE,
  scheduled_start TEXT NOT NULL,
  scheduled_end TEXT NOT NULL,
  guest_name TEXT NOT NULL,
  guest_email TEXT NOT NULL,
  note TEXT NOT NULL DEFAULT '',
  guest_time_zone TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'confirmed',
  event_id TEXT,
  created_at TEXT NOT NULL
);
-- One confirmed meeting per owner and start: the database itself refuses a second booking of a
-- slot, whichever link or request it comes through.
CREATE UNIQUE INDEX bookings_one_per_slot ON bookings(user_id, scheduled_start) WHERE status = 'confirmed';
CREATE INDEX bookings_by_link ON bookings(link_id, scheduled_start);
CREATE TABLE booking_suggestions (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  email_id TEXT NOT NULL REFERENCES emails(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  start_at TEXT NOT NULL,
  end_at TEXT NOT NULL,
  location TEXT NOT NULL DEFAULT '',
  attendees TEXT NOT NULL DEFAULT '[]',
  status TEXT NOT NULL DEFAULT 'open',
  event_id TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX booking_suggestions_by_email ON booking_suggestions(email_id, status);
CREATE TABLE booking_extractions (
  email_id TEXT PRIMARY KEY REFERENCES emails(id) ON DELETE CASCADE,
  extracted_at TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE activity_preferences (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  preferences TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE agents (
  id TEXT PRIMARY KEY,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  agent_type TEXT NOT NULL,
  config TEXT NOT NULL DEFAULT '{}',
  llm_config TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL
);
CREATE UNIQUE INDEX agents_one_assistant ON agents(user_id) WHERE agent_type = 'dadaveveri';
CREATE TABLE demo_calendars (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  filled_at TEXT NOT NULL
) WITHOUT ROWID;
)sql"},
  };
}

}  // namespace norva
