#include "feedback/migrations.h"

namespace norva {

std::vector<Migration> feedbackMigrations() {
  return {
      {"feedback-001-messages", R"sql(
CREATE TABLE feedback_messages (
  id TEXT PRIMARY KEY,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  message TEXT NOT NULL,
  contact TEXT,
  context_path TEXT NOT NULL,
  created_at TEXT NOT NULL
);
)sql"},
  };
}

}  // namespace norva
