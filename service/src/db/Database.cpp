#include "db/Database.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "db/Migrations.h"

namespace norva {

namespace {

// The file holds password hashes and mail: create it private before SQLite opens it
// (SQLite gives the -wal and -shm files the same permissions).
void createPrivateFile(const std::filesystem::path& file) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  const int descriptor = ::open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    throw std::system_error(errno, std::generic_category(), "cannot create " + file.string());
  }
  ::close(descriptor);
}

}  // namespace

Database::Database(std::filesystem::path file) : file_(std::move(file)) {
  createPrivateFile(file_);
  Lease first(*this);  // opens and configures the file now, so a bad path fails at start
}

void Database::migrate(const std::vector<Migration>& migrations) {
  Lease lease(*this);
  applyMigrations(*lease, migrations);
}

Database::Lease::Lease(Database& database) : database_(database) {
  {
    std::lock_guard lock(database_.mutex_);
    if (!database_.idle_.empty()) {
      connection_ = std::move(database_.idle_.back());
      database_.idle_.pop_back();
    }
  }
  if (!connection_) connection_ = std::make_unique<Connection>(database_.file_);
}

Database::Lease::~Lease() {
  std::lock_guard lock(database_.mutex_);
  database_.idle_.push_back(std::move(connection_));
}

}  // namespace norva
