/*
 * Supplies the database schema behind the knowledge stores as two SQL scripts. The first creates
 * the tables for templates, chunks and website passages, each with an FTS5 index beside it; the
 * second adds documents and rebuilds the template index. The second alters tables that the first
 * creates, so their order is fixed. The triggers cover deletion only: code that inserts or changes
 * a row has to write the matching index row itself, under the same number.
 */
#include "knowledge/migrations.h"

namespace norva {

// What the assistant may quote in a reply: FAQ answers, passages of the user's documents and of
// the company's website pages. Each store has a full-text index over the words a mail would
// share with it; rowid of the index = the row's `seq`.
std::vector<Migration> knowledgeMigrations() {
  // `seq` is an INTEGER PRIMARY KEY and so the rowid itself, which keeps the link to the index
  // stable. Deleting a user or tenant cascades to these rows, and the cascade fires the delete
  // triggers, so the index entries go too. `document_id` has no reference, so no cascade runs from
  // a document to its chunks. SQLite cannot add a column to an FTS5 table; the second script
  // therefore drops `faq_search` and refills it from the templates, with empty keywords because
  // none exist yet. Added NOT NULL columns need their defaults for rows already present;
  // `updated_at` stays NULL there.
  return {
      {"knowledge-001-match-stores", R"sql(
CREATE TABLE faq_templates (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  question TEXT NOT NULL,
  answer_template TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX faq_templates_user ON faq_templates(user_id);
CREATE VIRTUAL TABLE faq_search USING fts5(question, answer, tokenize = 'unicode61');
CREATE TRIGGER faq_templates_search_delete AFTER DELETE ON faq_templates BEGIN
  DELETE FROM faq_search WHERE rowid = old.seq;
END;

CREATE TABLE knowledge_chunks (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  document_id TEXT NOT NULL,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  content TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX knowledge_chunks_user ON knowledge_chunks(user_id);
CREATE VIRTUAL TABLE knowledge_search USING fts5(title, content, tokenize = 'unicode61');
CREATE TRIGGER knowledge_chunks_search_delete AFTER DELETE ON knowledge_chunks BEGIN
  DELETE FROM knowledge_search WHERE rowid = old.seq;
END;

CREATE TABLE website_passages (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  page_url TEXT NOT NULL,
  page_title TEXT NOT NULL,
  chunk_text TEXT NOT NULL,
  category TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX website_passages_user ON website_passages(user_id);
CREATE VIRTUAL TABLE website_search USING fts5(title, content, tokenize = 'unicode61');
CREATE TRIGGER website_passages_search_delete AFTER DELETE ON website_passages BEGIN
  DELETE FROM website_search WHERE rowid = old.seq;
END;
)sql"},
      // Uploaded documents with their chunks; FAQ templates gain what their screen edits and the
      // keywords join their index. Chunks belong to a document and go with it.
      {"knowledge-002-documents", R"sql(
CREATE TABLE knowledge_documents (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  tenant_id TEXT NOT NULL REFERENCES tenants(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  filename TEXT NOT NULL,
  file_type TEXT,
  file_size_bytes INTEGER,
  stored_name TEXT,
  source TEXT NOT NULL DEFAULT 'upload',
  processing_status TEXT NOT NULL DEFAULT 'completed',
  processing_error TEXT,
  document_summary TEXT,
  snippet TEXT,
  chunk_count INTEGER NOT NULL DEFAULT 0,
  usage_count INTEGER NOT NULL DEFAULT 0,
  enabled INTEGER NOT NULL DEFAULT 1,
  shared_with_organization INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  last_used_at TEXT
);
CREATE INDEX knowledge_documents_user ON knowledge_documents(user_id, tenant_id);
ALTER TABLE knowledge_chunks ADD COLUMN chunk_index INTEGER NOT NULL DEFAULT 0;
CREATE INDEX knowledge_chunks_document ON knowledge_chunks(document_id);

ALTER TABLE faq_templates ADD COLUMN category TEXT;
ALTER TABLE faq_templates ADD COLUMN keywords TEXT NOT NULL DEFAULT '[]';
ALTER TABLE faq_templates ADD COLUMN enabled INTEGER NOT NULL DEFAULT 1;
ALTER TABLE faq_templates ADD COLUMN is_active INTEGER NOT NULL DEFAULT 1;
ALTER TABLE faq_templates ADD COLUMN usage_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE faq_templates ADD COLUMN organization_id TEXT;
ALTER TABLE faq_templates ADD COLUMN source TEXT NOT NULL DEFAULT 'manual';
ALTER TABLE faq_templates ADD COLUMN updated_at TEXT;
DROP TRIGGER faq_templates_search_delete;
DROP TABLE faq_search;
CREATE VIRTUAL TABLE faq_search USING fts5(question, answer, keywords, tokenize = 'unicode61');
INSERT INTO faq_search (rowid, question, answer, keywords) SELECT seq, question, answer_template, '' FROM faq_templates;
CREATE TRIGGER faq_templates_search_delete AFTER DELETE ON faq_templates BEGIN
  DELETE FROM faq_search WHERE rowid = old.seq;
END;
)sql"},
  };
}

}  // namespace norva
