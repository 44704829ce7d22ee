#pragma once

#include <optional>

#include "core/Clock.h"
#include "mail/MailImport.h"

typedef struct _GMimeMessage GMimeMessage;

// One parsed MIME message as the mail store takes it: headers decoded (RFC 2047, raw 8-bit
// bytes read as UTF-8 or else Windows-1252), the first plain and HTML bodies converted to UTF-8,
// every other leaf part (attachments, inline `cid:` images) kept as an attachment.
namespace norva::mail {

// Makes GMime usable; safe to call from any thread, any number of times.
void initializeMime();

struct MimeSource {
  // Where the message came from: mbox bodies undo the ">From " quoting of their lines.
  bool fromMbox = false;
  // Maildir's "seen" flag; an mbox's Status header counts too.
  bool seen = false;
  // Used when the message carries no readable Date.
  TimePoint fallbackTime{};
};

// None when there is nothing to import: none of the headers every mail has (From, Date,
// Subject, Message-ID).
std::optional<MailMessage> readMimeMessage(GMimeMessage* message, const MimeSource& source);

// Text in the given charset as UTF-8; Latin-1 labels and unknown or wrong labels fall back to
// Windows-1252, which maps every byte, so nothing is ever dropped.
std::string textAsUtf8(const std::string& bytes, const std::string& charset);

// ">From " lines of an mbox body back to the line the writer sent (">>From " to ">From ").
std::string unquoteFromLines(std::string text);

}  // namespace norva::mail
