#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "db/Connection.h"

namespace norva {

struct Migration;

// The service's one SQLite file, shared by all request threads through a pool of connections.
class Database {
 public:
  // Creates the file (readable by the owner only) and its directory when missing.
  explicit Database(std::filesystem::path file);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Applies the migrations not yet recorded in the file, each in its own transaction.
  void migrate(const std::vector<Migration>& migrations);

  // Reads: `work(Connection&)` on a pooled connection.
  template <typename Work>
  auto read(Work&& work) {
    Lease lease(*this);
    return work(*lease);
  }

  // Writes: `work(Connection&)` inside BEGIN IMMEDIATE … COMMIT; rolled back when it throws.
  // Taking the write lock up front avoids the deadlock of two readers upgrading at once.
  template <typename Work>
  auto transaction(Work&& work) {
    Lease lease(*this);
    lease->execute("BEGIN IMMEDIATE");
    try {
      if constexpr (std::is_void_v<decltype(work(*lease))>) {
        work(*lease);
        lease->execute("COMMIT");
      } else {
        auto result = work(*lease);
        lease->execute("COMMIT");
        return result;
      }
    } catch (...) {
      lease->execute("ROLLBACK");
      throw;
    }
  }

  const std::filesystem::path& file() const { return file_; }

 private:
  class Lease {
   public:
    explicit Lease(Database& database);
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease();
    Connection& operator*() { return *connection_; }
    Connection* operator->() { return connection_.get(); }

   private:
    Database& database_;
    std::unique_ptr<Connection> connection_;
  };

  std::filesystem::path file_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace norva
