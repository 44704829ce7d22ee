#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "demo/mailbox_generator.h"

namespace norva {
class Database;
}

// Puts a mailbox's messages into the mail store: classified by the assistant, grouped into
// threads, with their attachments and full-text rows. Idempotent by the provider's message id:
// a message already stored keeps the user's state (read, archived, deleted) and only has its
// thread facts refreshed; a message the user deleted for good is not brought back.
namespace norva::mail {

struct MailboxImport {
  std::string tenantId;
  std::string userId;
  std::string provider;      // "outlook" or "gmail"
  std::string mailboxEmail;  // the owner's address: decides direction and "addressed to you"
};

enum class ImportPhase { classifying, storing, threading, done };
const char* phaseName(ImportPhase phase);

struct ImportProgress {
  ImportPhase phase = ImportPhase::classifying;
  std::size_t done = 0;   // messages of this phase handled so far
  std::size_t total = 0;  // messages this phase handles
};

struct ImportResult {
  std::size_t analyzed = 0;     // messages in the input
  std::size_t created = 0;      // stored for the first time
  std::size_t existing = 0;     // stored by an earlier sync
  std::size_t skipped = 0;      // deleted for good by the user
  std::size_t attachments = 0;  // attachments stored for the first time
  std::size_t sent = 0;         // messages the owner wrote, in the input
  std::size_t conversations = 0;  // threads of more than one message, after the import
};

using ImportProgressCallback = std::function<void(const ImportProgress&)>;

// Progress is reported on the calling thread; the store is written in batches so a reader sees
// the mailbox fill while a large import runs.
ImportResult importMailbox(Database& database, TimePoint now, const MailboxImport& mailbox,
                           const std::vector<demo::DemoMessage>& messages,
                           const ImportProgressCallback& progress = {});

}  // namespace norva::mail
