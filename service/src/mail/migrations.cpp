#include "mail/migrations.h"

namespace norva {

// The mail store. `emails.seq` is the row's fixed integer key: the full-text index and the label
// rows point at it. `folder` holds a system folder's type ("inbox", "sent", …) or a custom
// folder's id. Each list order the inbox offers has an index that starts with user and folder,
// so a first page never sorts the whole mailbox.
std::vector<Migration> mailMigrations() {
  return {
      {"mail-001-store", R"sql(
CREATE TABLE mail_folders (
  id TEXT PRIMARY KEY,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  provider TEXT NOT NULL,
  type TEXT NOT NULL,
  name TEXT NOT NULL,
  is_system INTEGER NOT NULL,
  position INTEGER NOT NULL,
  UNIQUE (user_id, provider, type, name)
);
CREATE TABLE emails (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  provider TEXT NOT NULL,
  provider_message_id TEXT NOT NULL,
  internet_message_id TEXT NOT NULL DEFAULT '',
  in_reply_to TEXT NOT NULL DEFAULT '',
  folder TEXT NOT NULL,
  subject TEXT NOT NULL DEFAULT '',
  from_name TEXT NOT NULL DEFAULT '',
  from_email TEXT NOT NULL DEFAULT '',
  sender_sort TEXT NOT NULL DEFAULT '',
  to_json TEXT NOT NULL DEFAULT '[]',
  cc_json TEXT NOT NULL DEFAULT '[]',
  body_text TEXT NOT NULL DEFAULT '',
  body_html TEXT NOT NULL DEFAULT '',
  snippet TEXT NOT NULL DEFAULT '',
  received_at TEXT NOT NULL,
  sent_at TEXT,
  direction TEXT NOT NULL DEFAULT 'incoming',
  is_read INTEGER NOT NULL DEFAULT 0,
  is_replied INTEGER NOT NULL DEFAULT 0,
  has_draft INTEGER NOT NULL DEFAULT 0,
  has_attachments INTEGER NOT NULL DEFAULT 0,
  language TEXT NOT NULL DEFAULT 'da',
  category TEXT NOT NULL DEFAULT 'other',
  summary TEXT NOT NULL DEFAULT '',
  labels TEXT NOT NULL DEFAULT '[]',
  priority_level TEXT NOT NULL DEFAULT 'low',
  priority_score INTEGER NOT NULL DEFAULT 0,
  needs_response INTEGER NOT NULL DEFAULT 0,
  thread_id TEXT,
  thread_count INTEGER NOT NULL DEFAULT 1,
  last_message_direction TEXT NOT NULL DEFAULT 'incoming',
  organization_id TEXT,
  headers TEXT NOT NULL DEFAULT '[]',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  UNIQUE (user_id, provider, provider_message_id)
);
CREATE INDEX emails_by_date ON emails(user_id, folder, received_at, seq);
CREATE INDEX emails_by_priority ON emails(user_id, folder, priority_score, received_at, seq);
CREATE INDEX emails_by_sender ON emails(user_id, folder, sender_sort, received_at, seq);
CREATE INDEX emails_unread_by_date ON emails(user_id, folder, is_read, received_at, seq);
CREATE INDEX emails_thread ON emails(user_id, thread_id, received_at);
CREATE TABLE email_labels (
  email_seq INTEGER NOT NULL REFERENCES emails(seq) ON DELETE CASCADE,
  user_id TEXT NOT NULL,
  label TEXT NOT NULL,
  PRIMARY KEY (email_seq, label)
) WITHOUT ROWID;
CREATE INDEX email_labels_user ON email_labels(user_id, label);
CREATE TABLE email_attachments (
  id TEXT PRIMARY KEY,
  email_seq INTEGER NOT NULL REFERENCES emails(seq) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  position INTEGER NOT NULL,
  filename TEXT NOT NULL,
  content_type TEXT NOT NULL,
  size INTEGER NOT NULL,
  content BLOB NOT NULL
);
CREATE INDEX email_attachments_email ON email_attachments(email_seq, position);
CREATE TABLE uploaded_attachments (
  id TEXT PRIMARY KEY,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  filename TEXT NOT NULL,
  content_type TEXT NOT NULL,
  size INTEGER NOT NULL,
  content BLOB NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX uploaded_attachments_user ON uploaded_attachments(user_id);
-- Messages the user deleted for good: a later sync must not bring them back.
CREATE TABLE email_tombstones (
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  provider TEXT NOT NULL,
  provider_message_id TEXT NOT NULL,
  PRIMARY KEY (user_id, provider, provider_message_id)
) WITHOUT ROWID;
-- rowid = emails.seq. Diacritics are kept: "ø" and "o" are different letters in Danish.
CREATE VIRTUAL TABLE email_search USING fts5(subject, sender, summary, body,
  tokenize = 'unicode61');
-- Also when an account's deletion cascades to its mail.
CREATE TRIGGER emails_search_delete AFTER DELETE ON emails BEGIN
  DELETE FROM email_search WHERE rowid = old.seq;
END;
)sql"},
      // Reply drafts prepared for a message (the newest one still "draft" is the one shown), and
      // the language AI replies are written in.
      {"mail-002-drafts-reply-language", R"sql(
CREATE TABLE email_drafts (
  id TEXT PRIMARY KEY,
  email_seq INTEGER NOT NULL REFERENCES emails(seq) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'draft',
  reply_text TEXT NOT NULL,
  metadata TEXT NOT NULL DEFAULT '{}',
  confidence_score REAL NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX email_drafts_email ON email_drafts(email_seq, status, created_at);
CREATE TABLE reply_languages (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  reply_language TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
)sql"},
      // The summary of each message in every UI language, as a JSON object keyed by language;
      // `summary` keeps the one in the message's own language for search.
      {"mail-003-summary-languages", R"sql(
ALTER TABLE emails ADD COLUMN summaries TEXT NOT NULL DEFAULT '{}';
)sql"},
  };
}

}  // namespace norva
