#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/BackgroundJobs.h"
#include "http/Identity.h"

namespace norva {
struct ServiceContext;
}

// Mail files uploaded in the program, imported one after the other on a background thread so
// the upload's request ends at once and the client follows the import's progress.
namespace norva::mail {

// The upload directory beside the database file: uploads wait there until imported.
std::filesystem::path uploadDirectoryFor(const std::filesystem::path& databasePath);

struct MailImportStatus {
  std::string id;
  std::string tenantId;
  std::string userId;
  std::string fileName;  // as uploaded, for showing
  std::string status = "queued";  // "queued", "reading", "threading", "completed" or "failed"
  std::size_t messagesRead = 0;
  std::uint64_t bytesRead = 0;
  std::uint64_t bytesTotal = 0;
  std::size_t created = 0;
  std::size_t existing = 0;
  std::size_t unreadable = 0;
  std::string error;
};

class MailImportJobs {
 public:
  explicit MailImportJobs(ServiceContext& context);
  MailImportJobs(const MailImportJobs&) = delete;
  MailImportJobs& operator=(const MailImportJobs&) = delete;
  // Destruction stops the running import between two messages and drops the queued ones.

  // Queues the import of an uploaded file; the file is removed once it is imported.
  MailImportStatus start(const Identity& identity, std::shared_ptr<const std::filesystem::path> file,
                         std::string fileName, std::uint64_t size);
  // Only the account that uploaded the file sees its import.
  std::optional<MailImportStatus> find(const Identity& identity, const std::string& id) const;

 private:
  struct Job {
    std::string id;
    std::shared_ptr<const std::filesystem::path> file;
  };
  void run(const Job& job);
  void update(const std::string& id, const std::function<void(MailImportStatus&)>& change);

  ServiceContext& context_;
  JobStatuses<MailImportStatus> statuses_;
  WorkQueue<Job> queue_;  // last: stopped first, while what its job uses still exists
};

}  // namespace norva::mail
