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
      // Companies group contacts; a contact's `company` text names its company exactly, so the
      // link follows the text. Contact imports keep their file until they run.
      {"customers-002-companies-and-imports", R"sql(
CREATE TABLE customer_organizations (
  id TEXT PRIMARY KEY,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL,
  domain TEXT,
  website TEXT,
  industry TEXT,
  notes TEXT,
  created_at TEXT NOT NULL,
  UNIQUE (user_id, name_key)
);
ALTER TABLE customers ADD COLUMN phone TEXT;
ALTER TABLE customers ADD COLUMN notes TEXT;
ALTER TABLE customers ADD COLUMN tags TEXT NOT NULL DEFAULT '[]';
ALTER TABLE customers ADD COLUMN organization_id TEXT REFERENCES customer_organizations(id) ON DELETE SET NULL;
CREATE INDEX customers_organization ON customers(organization_id);
-- A new company gathers the customers that already name it.
CREATE INDEX customers_company_key ON customers(user_id, lower(trim(company)));
CREATE TABLE contact_imports (
  id TEXT PRIMARY KEY,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  file_name TEXT NOT NULL,
  content TEXT,
  delimiter TEXT NOT NULL,
  encoding TEXT NOT NULL,
  columns TEXT NOT NULL,
  field_mapping TEXT NOT NULL,
  duplicate_strategy TEXT NOT NULL DEFAULT 'skip',
  status TEXT NOT NULL,
  total_rows INTEGER NOT NULL DEFAULT 0,
  processed_rows INTEGER NOT NULL DEFAULT 0,
  created_count INTEGER NOT NULL DEFAULT 0,
  updated_count INTEGER NOT NULL DEFAULT 0,
  skipped_count INTEGER NOT NULL DEFAULT 0,
  invalid_count INTEGER NOT NULL DEFAULT 0,
  row_errors TEXT NOT NULL DEFAULT '[]',
  error TEXT,
  created_at TEXT NOT NULL,
  finished_at TEXT
);
)sql"},
  };
}

}  // namespace norva
