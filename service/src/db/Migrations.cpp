#include "db/Migrations.h"

#include <set>
#include <stdexcept>

#include "db/Connection.h"

namespace norva {

void applyMigrations(Connection& connection, const std::vector<Migration>& migrations) {
  std::set<std::string> seen;
  for (const auto& migration : migrations) {
    if (!seen.insert(migration.id).second) {
      throw std::logic_error("migration id used twice: " + migration.id);
    }
  }
  connection.execute(
      "CREATE TABLE IF NOT EXISTS schema_migrations ("
      " id TEXT PRIMARY KEY,"
      " applied_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')))");
  for (const auto& migration : migrations) {
    connection.execute("BEGIN IMMEDIATE");
    try {
      bool alreadyApplied = false;
      {
        auto applied = connection.query("SELECT 1 FROM schema_migrations WHERE id = ?");
        alreadyApplied = applied.bind(migration.id).step();
      }
      if (!alreadyApplied) {
        connection.execute(migration.sql);
        connection.query("INSERT INTO schema_migrations (id) VALUES (?)").bind(migration.id).run();
      }
      connection.execute("COMMIT");
    } catch (...) {
      connection.execute("ROLLBACK");
      throw;
    }
  }
}

}  // namespace norva
