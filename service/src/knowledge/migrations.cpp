#include "knowledge/migrations.h"

namespace norva {

// What the assistant may quote in a reply: FAQ answers, passages of the user's documents and of
// the company's website pages. Each store has a full-text index over the words a mail would
// share with it; rowid of the index = the row's `seq`.
std::vector<Migration> knowledgeMigrations() {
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
  };
}

}  // namespace norva
