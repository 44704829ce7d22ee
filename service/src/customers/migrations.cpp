#include "customers/migrations.h"

namespace norva {

// A customer is one address per user: deals point at it, and mail is tied to deals through it.
std::vector<Migration> customerMigrations() {
  return {
      {"customers-001-customers", R"sql(
CREATE TABLE customers (
  id TEXT PRIMARY KEY,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL,
  company TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL,
  UNIQUE (user_id, email)
);
)sql"},
  };
}

}  // namespace norva
