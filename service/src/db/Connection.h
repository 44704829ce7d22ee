#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "db/Statement.h"

namespace norva {

// One SQLite connection with its prepared statements cached by text. Used by one thread at a time.
class Connection {
 public:
  explicit Connection(const std::filesystem::path& file);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // A run of the statement `sql` (compiled once per connection), ready for `bind`.
  Query query(std::string_view sql);
  // Runs one or more statements without parameters (schema changes).
  void execute(std::string_view sql);
  // Rows changed by the last INSERT, UPDATE or DELETE.
  int changes() const;

 private:
  sqlite3* handle_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace norva
