/*
 * Takes uploaded mail files through the importer on a worker queue and keeps one status per job
 * for clients to poll. start() stores a status and queues the job; the worker then calls run(),
 * which reports progress through update(). That helper is also the stop check: once the queue is
 * stopping it throws, and the exception unwinds through the importer back to the queue's callback.
 * Both sides share the statuses and reach them by job id through statuses_.
 */
#include "mail/MailImportJobs.h"

#include <functional>
#include <iostream>

#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "db/Database.h"
#include "mail/FileImport.h"

namespace norva::mail {

namespace {

// Finished imports whose results the program may still ask for.
constexpr std::size_t keptFinished = 200;

// Derives from std::exception, so run() has to catch it ahead of its general handler, or a
// shutdown would be treated as a failed import.
class Stopped : public std::exception {};

}  // namespace

// The path is made absolute first because a bare "app.db" has an empty parent; "/data/app.db"
// gives "/data/mail-uploads".
std::filesystem::path uploadDirectoryFor(const std::filesystem::path& databasePath) {
  std::error_code ignored;
  auto absolute = std::filesystem::absolute(databasePath, ignored);
  return absolute.parent_path() / "mail-uploads";
}

MailImportJobs::MailImportJobs(ServiceContext& context)
    : context_(context), statuses_(keptFinished), queue_([this](Job& job) {
        try {
          run(job);
        } catch (const Stopped&) {
          // A job cut short by the stop is not marked finished. Failed imports are, since run()
          // turns their exceptions into a status and returns normally.
          return;
        }
        statuses_.finished(job.id);
      }) {
  // Files of an earlier run that ended mid-import have no job any more.
  std::error_code ignored;
  std::filesystem::remove_all(uploadDirectoryFor(context_.settings.databasePath), ignored);
}

MailImportStatus MailImportJobs::start(const Identity& identity, std::shared_ptr<const std::filesystem::path> file,
                                       std::string fileName, std::uint64_t size) {
  MailImportStatus status;
  status.id = newId();
  status.tenantId = identity.tenantId;
  status.userId = identity.userId;
  status.fileName = std::move(fileName);
  status.bytesTotal = size;
  // Added before the push: the worker may take the job at once, and its first update() needs the
  // id to be there.
  statuses_.add(status);
  queue_.push({status.id, std::move(file)});
  return status;
}

std::optional<MailImportStatus> MailImportJobs::find(const Identity& identity, const std::string& id) const {
  return statuses_.find(identity, id);
}

void MailImportJobs::update(const std::string& id, const std::function<void(MailImportStatus&)>& change) {
  if (queue_.stopping()) throw Stopped();
  statuses_.update(id, change);
}

void MailImportJobs::run(const Job& job) {
  MailImportStatus status;
  update(job.id, [&](MailImportStatus& current) {
    current.status = "reading";
    // The copy brings out the tenant and user ids, which the Job itself does not carry.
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
      // Brings the progress to its full length, wherever the last report stood.
      current.bytesRead = current.bytesTotal;
      current.created = result.import.created;
      current.existing = result.import.existing + result.import.skipped;
      current.unreadable = result.unreadable;
    });
  } catch (const Stopped&) {
    throw;
  } catch (const std::exception& error) {
    // The user sees a plain failure; the service's log keeps the cause (no message content in it).
    std::cerr << "mail import " << job.id << " failed: " << error.what() << "\n";
    update(job.id, [&](MailImportStatus& current) {
      current.status = "failed";
      current.error = "The file could not be imported.";
    });
  }
}

}  // namespace norva::mail
