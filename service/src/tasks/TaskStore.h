#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"
#include "tasks/TaskDue.h"

namespace norva {

class Connection;

namespace tasks {

struct NewTask {
  std::string title;
  std::string description;
  Due due;
  std::string status = "pending";
  std::string priority = "medium";
  std::optional<std::string> category;
  std::optional<std::string> sourceEmailId;
  std::optional<std::string> dealId;
  std::optional<std::string> customerId;
  std::optional<int> reminderMinutes;
};

struct TaskFilter {
  std::optional<std::string> status;
  std::optional<std::string> priority;
  std::optional<std::string> category;
  std::optional<std::string> tag;
  std::string sortBy = "due_date";  // "due_date", "priority", "created_at"
  bool includeArchived = false;
};

// One task as the UI reads it; `due` is kept beside for the day queries.
struct StoredTask {
  nlohmann::json json;
  Due due;
};

// The user's tasks. Every statement is scoped to the identity's tenant and user.
class TaskStore {
 public:
  static std::string create(Connection& connection, const Identity& identity, const NewTask& task, TimePoint now);
  static std::vector<StoredTask> list(Connection& connection, const Identity& identity, const TaskFilter& filter);
  static std::optional<nlohmann::json> get(Connection& connection, const Identity& identity, const std::string& id);
  // Writes the already checked columns of `changes`; false when the user has no such task.
  static bool update(Connection& connection, const Identity& identity, const std::string& id,
                     const nlohmann::json& changes, TimePoint now);
  // Deleted tasks stay restorable (the screen's undo) until a later clean-up.
  static bool remove(Connection& connection, const Identity& identity, const std::string& id, TimePoint now);
  static bool restore(Connection& connection, const Identity& identity, const std::string& id, TimePoint now);
  // Every open task and open deal activity completed; the ids with the status each had before.
  static std::map<std::string, std::string> completeAll(Connection& connection, const Identity& identity, TimePoint now);
  // Puts back the statuses of tasks that are still completed; the number changed.
  static int undoCompleteAll(Connection& connection, const Identity& identity,
                             const std::vector<std::pair<std::string, std::string>>& statuses, TimePoint now);

  // Whether the user owns the record a task links to.
  static bool ownsEmail(Connection& connection, const Identity& identity, const std::string& id);
  static bool ownsDeal(Connection& connection, const Identity& identity, const std::string& id);
};

// "Ring til Lene om tilbuddet, hun venter" → a short title from the first sentence.
std::string titleFromDescription(const std::string& description);

}  // namespace tasks
}  // namespace norva
