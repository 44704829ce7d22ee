#include "organization/migrations.h"

namespace norva {

// An organisation groups the tenants of one business. A tenant belongs to at most one
// organisation; leaving it (or deleting the account) removes the membership row.
std::vector<Migration> organizationMigrations() {
  return {
      {"organization-001-organizations", R"sql(
CREATE TABLE organizations (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  settings TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE organization_members (
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  tenant_id TEXT NOT NULL UNIQUE REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  role TEXT NOT NULL DEFAULT 'member' CHECK (role IN ('owner', 'admin', 'member')),
  joined_at TEXT NOT NULL,
  PRIMARY KEY (organization_id, tenant_id)
);
CREATE INDEX organization_members_user ON organization_members(user_id);
)sql"},
  };
}

}  // namespace norva
