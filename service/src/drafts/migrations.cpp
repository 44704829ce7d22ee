#include "drafts/migrations.h"

namespace norva {

// The drafts themselves live in the mail store (`email_drafts`); what the user thought of one
// is kept for the assistant to learn from.
std::vector<Migration> draftMigrations() {
  return {
      {"drafts-001-feedback", R"sql(
CREATE TABLE draft_feedback (
  id TEXT PRIMARY KEY,
  draft_id TEXT NOT NULL REFERENCES email_drafts(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  thumbs_down INTEGER NOT NULL,
  feedback_text TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX draft_feedback_user ON draft_feedback(user_id, created_at);
CREATE INDEX email_drafts_user ON email_drafts(user_id, status, created_at);
)sql"},
      // Messages the assistant has prepared a reply for, kept after the draft is sent or thrown
      // away so that no later sync writes it again.
      {"drafts-002-prepared-replies", R"sql(
CREATE TABLE prepared_replies (
  email_seq INTEGER PRIMARY KEY REFERENCES emails(seq) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  draft_id TEXT,
  prepared_at TEXT NOT NULL
);
)sql"},
  };
}

}  // namespace norva
