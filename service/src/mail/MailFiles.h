#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/Clock.h"
#include "mail/MailImport.h"

// Reading the mail files users bring along: an mbox file, a Maildir folder (its cur/ and new/,
// and the Maildir++ subfolders beside them) or a single message (.eml). Files are streamed,
// one message in memory at a time.
namespace norva::mail {

enum class MailFileKind { mbox, maildir, message };

// What the path holds: a directory is a Maildir, a file starting with an mbox "From " line an
// mbox, any other file one message. Throws std::runtime_error for a path that cannot be read.
MailFileKind mailFileKind(const std::filesystem::path& path);

struct MailFileCounts {
  std::size_t read = 0;        // messages handed over
  std::size_t unreadable = 0;  // messages (or Maildir files) with nothing to import
};

struct MailFilePosition {
  std::uint64_t bytesRead = 0;   // of the file or folder, so far
  std::uint64_t bytesTotal = 0;  // of the file or folder
};

using MessageSink = std::function<void(MailMessage&& message, const MailFilePosition& position)>;

// Hands every readable message of the path to `sink`, in file order; a broken message is
// counted and skipped, never the end of the file. `now` dates messages without a Date.
MailFileCounts readMailFiles(const std::filesystem::path& path, TimePoint now, const MessageSink& sink);

}  // namespace norva::mail
