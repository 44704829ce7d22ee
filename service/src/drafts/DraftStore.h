#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
class Database;
}

// Reply drafts the user keeps: stored for a message (which then shows "has_draft"), listed,
// sent (the reply lands in Sent and in the message's conversation) or thrown away.
namespace norva::drafts {

// The six tool flags a draft may carry, read from a request body.
nlohmann::json toolFlagsOf(const nlohmann::json& body);

class DraftStore {
 public:
  // None when the message is not the caller's.
  static std::optional<std::string> create(Connection& connection, const Identity& identity, const std::string& emailId,
                                           const std::string& text, double confidence, const nlohmann::json& metadata,
                                           TimePoint now);
  static nlohmann::json list(Connection& connection, const Identity& identity);
  static std::optional<nlohmann::json> find(Connection& connection, const Identity& identity, const std::string& id);
  static bool addFeedback(Connection& connection, const Identity& identity, const std::string& id, bool thumbsDown,
                          const std::string& text, TimePoint now);
  // Returns how many drafts went.
  static int removeAll(Connection& connection, const Identity& identity, TimePoint now);
};

enum class SendOutcome { sent, draftNotFound, alreadySent, attachmentNotFound };

struct SendResult {
  SendOutcome outcome = SendOutcome::sent;
  std::string sentEmailId;
};

// Sends a stored draft as the reply to its message, with the uploaded attachments given by id.
SendResult sendDraft(Database& database, TimePoint now, const Identity& identity, const std::string& draftId,
                     const std::vector<std::string>& attachmentIds);

}  // namespace norva::drafts
