#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace norva {

class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(sqlite3* handle, int code)
      : std::runtime_error(std::string("database: ") +
                           (handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(code))),
        code_(code) {}

  int code() const { return code_; }
  // A UNIQUE or PRIMARY KEY constraint refused the row.
  bool isUniqueViolation() const { return (code_ & 0xff) == SQLITE_CONSTRAINT; }

 private:
  int code_;
};

}  // namespace norva
