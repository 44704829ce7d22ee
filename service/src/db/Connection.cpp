#include "db/Connection.h"

#include "db/DatabaseError.h"

namespace norva {

namespace {
constexpr int busyTimeoutMilliseconds = 5000;
}

Connection::Connection(const std::filesystem::path& file) {
  const int code = sqlite3_open_v2(file.c_str(), &handle_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                       SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                   nullptr);
  if (code != SQLITE_OK) {
    DatabaseError error(handle_, code);
    sqlite3_close(handle_);
    throw error;
  }
  sqlite3_busy_timeout(handle_, busyTimeoutMilliseconds);
  // WAL lets readers run beside the one writer; NORMAL sync is durable enough under WAL.
  // Reads go through a memory map (shared by every connection through the OS page cache)
  // and a larger page cache: a search touches hundreds of rows, and copying each page in
  // with a system call doubled its cost.
  execute(
      "PRAGMA journal_mode = WAL;"
      "PRAGMA synchronous = NORMAL;"
      "PRAGMA foreign_keys = ON;"
      "PRAGMA mmap_size = 268435456;"
      "PRAGMA cache_size = -16384;"
      "PRAGMA temp_store = MEMORY;");
}

Connection::~Connection() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(handle_);
}

Query Connection::query(std::string_view sql) {
  auto found = statements_.find(std::string(sql));
  if (found == statements_.end()) {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(handle_, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) throw DatabaseError(handle_, code);
    found = statements_.emplace(std::string(sql), statement).first;
  }
  return Query(found->second);
}

void Connection::execute(std::string_view sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(handle_, std::string(sql).c_str(), nullptr, nullptr, &message);
  sqlite3_free(message);
  if (code != SQLITE_OK) throw DatabaseError(handle_, code);
}

int Connection::changes() const { return sqlite3_changes(handle_); }

}  // namespace norva
