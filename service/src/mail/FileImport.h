#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "mail/MailImport.h"

namespace norva {
class Database;
class Connection;
}  // namespace norva

// Importing the user's own mail files into their mailbox, through the same classification,
// summaries and threads as synced mail. Large files stream in batches.
namespace norva::mail {

// The mailbox imported mail joins: the connected one (its provider and address), else the
// account's own address under Outlook's folders.
MailboxImport mailboxForImport(Connection& connection, const std::string& tenantId, const std::string& userId);

struct FileImportProgress {
  std::size_t messagesRead = 0;
  std::size_t pathIndex = 0;      // which of the paths is being read
  std::uint64_t bytesRead = 0;   // of that path
  std::uint64_t bytesTotal = 0;  // of that path
  bool threading = false;        // every file is read; conversations are being grouped
};

struct FileImportResult {
  ImportResult import;
  std::size_t unreadable = 0;  // messages with nothing to import, counted and skipped
};

using FileImportProgressCallback = std::function<void(const FileImportProgress&)>;

// Reads each path (mbox, Maildir or single message) and imports what it holds. A path that
// cannot be read at all throws std::runtime_error before anything of it is stored.
FileImportResult importMailFiles(Database& database, TimePoint now, const MailboxImport& mailbox,
                                 const std::vector<std::filesystem::path>& paths,
                                 const FileImportProgressCallback& progress = {});

}  // namespace norva::mail
