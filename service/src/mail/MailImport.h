#pragma once

#include <cstddef>
#include <functional>
#include <memory>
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

// A message as it enters the store; the demo mailbox and imported mail files give the same record.
using MailMessage = demo::DemoMessage;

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

// Imports a mailbox that arrives in pieces (a large mail file), holding only each piece and the
// few facts per message that threads need. Messages are stored as they are added, each in a
// thread of its own; finish() groups old and new mail into conversations.
class MailboxImporter {
 public:
  MailboxImporter(Database& database, TimePoint now, MailboxImport mailbox);
  ~MailboxImporter();
  MailboxImporter(const MailboxImporter&) = delete;
  MailboxImporter& operator=(const MailboxImporter&) = delete;

  // Classifies the messages and stores those not stored before (one transaction per batch).
  void add(const std::vector<MailMessage>& messages, const ImportProgressCallback& progress = {});
  // Groups stored and new mail into threads and writes what changed; call once, at the end.
  ImportResult finish(const ImportProgressCallback& progress = {});

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Progress is reported on the calling thread; the store is written in batches so a reader sees
// the mailbox fill while a large import runs.
ImportResult importMailbox(Database& database, TimePoint now, const MailboxImport& mailbox,
                           const std::vector<MailMessage>& messages,
                           const ImportProgressCallback& progress = {});

}  // namespace norva::mail
