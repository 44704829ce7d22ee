#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

// Reads and changes of single messages, always within the caller's own mail: an id of another
// user's message behaves exactly like an id that does not exist (none / false).
namespace norva::mail {

class MailStore {
 public:
  static std::optional<nlohmann::json> email(Connection& connection, const Identity& identity,
                                             const std::string& id,
                                             const std::string& language);
  // The newest reply draft still waiting for the message: id, text and the tools it drew on.
  static std::optional<nlohmann::json> preparedDraft(Connection& connection, const Identity& identity,
                                                     const std::string& emailId);
  // Summaries are in `language`, a UI language.
  // The conversation of the message, oldest first, without trashed messages (but always with
  // the message itself), and a one-sentence summary of it.
  static std::optional<nlohmann::json> thread(Connection& connection, const Identity& identity,
                                              const std::string& id,
                                             const std::string& language);
  // {"labels": [{"label", "count"}…], "tags": […]} over the mail outside the trash.
  static nlohmann::json labels(Connection& connection, const Identity& identity);
  // The messages of one folder as the mailbox holds them, newest first, whatever their labels.
  static nlohmann::json folderEmails(Connection& connection, const Identity& identity,
                                     const std::string& storedFolder, const std::string& provider,
                                     std::int64_t maxResults);

  static bool markRead(Connection& connection, const Identity& identity, const std::string& id,
                       TimePoint now);
  static bool archive(Connection& connection, const Identity& identity, const std::string& id,
                      TimePoint now);
  // Moves the message to the trash; a message already there is deleted for good (and a later
  // sync will not bring it back).
  static std::optional<std::string> remove(Connection& connection, const Identity& identity,
                                           const std::string& id, TimePoint now);

  static std::optional<nlohmann::json> attachments(Connection& connection, const Identity& identity,
                                                   const std::string& emailId);
  struct AttachmentFile {
    std::string filename;
    std::string contentType;
    std::string content;
  };
  static std::optional<AttachmentFile> attachmentFile(Connection& connection, const Identity& identity,
                                                      const std::string& emailId,
                                                      const std::string& attachmentId);
};

}  // namespace norva::mail
