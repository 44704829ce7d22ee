#include "mail/MailImportJobs.h"

#include <functional>

#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "db/Database.h"
#include "mail/FileImport.h"

namespace norva::mail {

namespace {

// Finished imports whose results the program may still ask for.
constexpr std::size_t keptFinished = 200;

class Stopped : public std::exception {};

}  // namespace

std::filesystem::path uploadDirectoryFor(const std::filesystem::path& databasePath) {
  std::error_code ignored;
  auto absolute = std::filesystem::absolute(databasePath, ignored);
  return absolute.parent_path() / "mail-uploads";
}

MailImportJobs::MailImportJobs(ServiceContext& context) : context_(context) {
  // Files of an earlier run that ended mid-import have no job any more.
  std::error_code ignored;
  std::filesystem::remove_all(uploadDirectoryFor(context_.settings.databasePath), ignored);
  worker_ = std::thread([this] { work(); });
}

MailImportJobs::~MailImportJobs() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  worker_.join();
}

MailImportStatus MailImportJobs::start(const Identity& identity, std::shared_ptr<const std::filesystem::path> file,
                                       std::string fileName, std::uint64_t size) {
  MailImportStatus status;
  status.id = newId();
  status.tenantId = identity.tenantId;
  status.userId = identity.userId;
  status.fileName = std::move(fileName);
  status.bytesTotal = size;
  {
    std::lock_guard lock(mutex_);
    statuses_[status.id] = status;
    queue_.push_back({status.id, std::move(file)});
  }
  changed_.notify_all();
  return status;
}

std::optional<MailImportStatus> MailImportJobs::find(const Identity& identity, const std::string& id) const {
  std::lock_guard lock(mutex_);
  const auto found = statuses_.find(id);
  if (found == statuses_.end() || found->second.tenantId != identity.tenantId ||
      found->second.userId != identity.userId) {
    return std::nullopt;
  }
  return found->second;
}

void MailImportJobs::update(const std::string& id, const std::function<void(MailImportStatus&)>& change) {
  std::lock_guard lock(mutex_);
  if (stopping_) throw Stopped();
  change(statuses_.at(id));
}

void MailImportJobs::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      run(job);
    } catch (const Stopped&) {
      return;
    }
    std::lock_guard lock(mutex_);
    finished_.push_back(job.id);
    while (finished_.size() > keptFinished) {
      statuses_.erase(finished_.front());
      finished_.pop_front();
    }
  }
}

void MailImportJobs::run(const Job& job) {
  MailImportStatus status;
  update(job.id, [&](MailImportStatus& current) {
    current.status = "reading";
    status = current;
  });
  try {
    const auto mailbox = context_.database.read(
        [&](Connection& connection) { return mailboxForImport(connection, status.tenantId, status.userId); });
    const auto result = importMailFiles(context_.database, context_.clock(), mailbox, {*job.file},
                                        [&](const FileImportProgress& progress) {
                                          update(job.id, [&](MailImportStatus& current) {
                                            current.status = progress.threading ? "threading" : "reading";
                                            current.messagesRead = progress.messagesRead;
                                            current.bytesRead = progress.bytesRead;
                                            current.bytesTotal = progress.bytesTotal;
                                          });
                                        });
    update(job.id, [&](MailImportStatus& current) {
      current.status = "completed";
      current.bytesRead = current.bytesTotal;
      current.created = result.import.created;
      current.existing = result.import.existing + result.import.skipped;
      current.unreadable = result.unreadable;
    });
  } catch (const Stopped&) {
    throw;
  } catch (const std::exception&) {
    update(job.id, [&](MailImportStatus& current) {
      current.status = "failed";
      current.error = "The file could not be imported.";
    });
  }
}

}  // namespace norva::mail
