#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "core/UserTimeZone.h"
#include "http/Identity.h"

namespace norva {

class Connection;

namespace tasks {

enum class SuggestionOutcome { done, emailNotFound, notFound, answered };

// Tasks the assistant proposes from one e-mail. A message is read once, on first demand; the
// user's answers (accepted, rejected) are kept, so a proposal never comes back after an answer.
class TaskSuggestions {
 public:
  // The open proposals of the message; none when the user has no such message.
  static std::optional<nlohmann::json> open(Connection& connection, const Identity& identity, const std::string& emailId,
                                            const UserTimeZone& zone, TimePoint now);
  // Reads the message again (the manual extraction); false when the user has no such message.
  static bool extractAgain(Connection& connection, const Identity& identity, const std::string& emailId,
                           const UserTimeZone& zone, TimePoint now);
  // Accepting makes a task linked to the message; `taskId` names it.
  static SuggestionOutcome accept(Connection& connection, const Identity& identity, const std::string& emailId,
                                  const std::string& suggestionId, TimePoint now, std::string* taskId = nullptr);
  static SuggestionOutcome reject(Connection& connection, const Identity& identity, const std::string& emailId,
                                  const std::string& suggestionId);
  // Answers every open proposal of the message; the number answered, none for an unknown message.
  static std::optional<int> acceptAll(Connection& connection, const Identity& identity, const std::string& emailId,
                                      const UserTimeZone& zone, TimePoint now);
  static std::optional<int> rejectAll(Connection& connection, const Identity& identity, const std::string& emailId,
                                      const UserTimeZone& zone, TimePoint now);
  // The tasks made from the message.
  static nlohmann::json tasksOf(Connection& connection, const Identity& identity, const std::string& emailId);
};

}  // namespace tasks
}  // namespace norva
