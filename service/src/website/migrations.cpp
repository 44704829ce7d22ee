#include "website/migrations.h"

namespace norva {

// The websites a user registered for the assistant, and which source each stored passage came
// from (passages written before sources existed have none).
std::vector<Migration> websiteMigrations() {
  return {
      {"website-001-sources", R"sql(
CREATE TABLE website_sources (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  url TEXT NOT NULL,
  domain TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  enabled INTEGER NOT NULL DEFAULT 1,
  pages_crawled INTEGER NOT NULL DEFAULT 0,
  total_chunks INTEGER NOT NULL DEFAULT 0,
  crawl_error TEXT,
  max_pages INTEGER NOT NULL,
  max_depth INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  last_crawled_at TEXT,
  UNIQUE (user_id, url)
);
CREATE INDEX website_sources_status ON website_sources(status);
ALTER TABLE website_passages ADD COLUMN source_id TEXT REFERENCES website_sources(id) ON DELETE CASCADE;
CREATE INDEX website_passages_source ON website_passages(source_id);
)sql"},
  };
}

}  // namespace norva
