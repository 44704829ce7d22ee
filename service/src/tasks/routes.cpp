/*
 * Serves the HTTP routes for tasks, e-mail suggestions and deal activities. A handler checks the
 * query or body first, then does its store calls inside one database transaction or read, and
 * turns an empty result into a "not found" or "invalid field" error once that has ended. Day-based
 * answers go through zoneFor, which may store the request's time zone, so even GET handlers that
 * use it need a writing transaction. The clock is read once per request, so its comparisons and
 * stamps agree. registerTaskRoutes at the end ties handlers to paths.
 */
#include "tasks/routes.h"

#include "core/ServiceContext.h"
#include "customers/CustomerStore.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"
#include "tasks/Agenda.h"
#include "tasks/TaskStore.h"
#include "tasks/TaskSuggestions.h"

namespace norva {

namespace {

using tasks::Agenda;
using tasks::Due;
using tasks::SuggestionOutcome;
using tasks::TaskStore;
using tasks::TaskSuggestions;

// Shared by the handlers that take a task id. An unknown id and another user's id get the same
// answer.
const char* const taskNotFound = "Task not found";

// Compares the text exactly, so "High" does not match "high".
bool isOneOf(const std::string& value, std::initializer_list<const char*> allowed) {
  for (const char* option : allowed) {
    if (value == option) return true;
  }
  return false;
}

// The user's time zone: the request's `tz` (remembered for work done without a request, like
// reading new mail), else the one remembered, else Danish time.
UserTimeZone zoneFor(Connection& connection, const Request& request) {
  // An empty tz counts as not given and falls through to the remembered zone.
  if (const auto given = request.query("tz"); given && !given->empty()) {
    const auto zone = UserTimeZone::named(*given);
    // Thrown before the insert, so an unknown name never replaces the remembered zone.
    if (!zone) throw invalidField("Query parameter 'tz' must be a time zone like Europe/Copenhagen");
    // user_id is the table's primary key, so each user has one row and the latest request wins.
    connection
        .query("INSERT INTO user_time_zones (user_id, time_zone) VALUES (?, ?) "
               "ON CONFLICT (user_id) DO UPDATE SET time_zone = excluded.time_zone")
        .bind(request.identity().userId)
        .bind(zone->name())
        .run();
    return *zone;
  }
  auto row = connection.query("SELECT time_zone FROM user_time_zones WHERE user_id = ?");
  if (row.bind(request.identity().userId).step()) {
    // A stored name that can no longer be resolved is passed over for the fallback instead of
    // failing the request.
    if (auto zone = UserTimeZone::named(row.text(0))) return *zone;
  }
  // Dereferenced without a check, so fallbackName must be a zone that named can resolve.
  return *UserTimeZone::named(UserTimeZone::fallbackName());
}

// Absent and empty both mean false. Other spellings, such as "1" or "True", are refused rather
// than read as false.
bool booleanQuery(const Request& request, const char* name) {
  const auto value = request.query(name);
  if (!value || value->empty()) return false;
  if (*value == "true") return true;
  if (*value == "false") return false;
  throw invalidField(std::string("Query parameter '") + name + "' must be true or false");
}

// Gives nothing for an absent or empty parameter, so the caller chooses the default. The wording
// is the readable form of the allowed list and has to be changed together with it.
std::optional<std::string> choiceQuery(const Request& request, const char* name,
                                       std::initializer_list<const char*> allowed, const char* wording) {
  auto value = request.query(name);
  if (!value || value->empty()) return std::nullopt;
  if (!isOneOf(*value, allowed)) throw invalidField(std::string("Query parameter '") + name + "' must be " + wording);
  return value;
}

// Absent, null and empty all give a Due with neither date nor instant, meaning "no deadline". Text
// that parseDue cannot read is an error, so a mistyped date is not silently dropped.
Due dueField(const nlohmann::json& body) {
  const auto found = body.find("due_date");
  if (found == body.end() || found->is_null() || (found->is_string() && found->get<std::string>().empty())) return {};
  if (!found->is_string()) throw invalidField("Field 'due_date' must be a date like 2025-03-01 or a timestamp");
  const auto due = tasks::parseDue(found->get<std::string>());
  if (!due) throw invalidField("Field 'due_date' must be a date like 2025-03-01 or a timestamp");
  return *due;
}

// A missing value becomes "medium". On create that is the default; handleUpdate therefore calls
// this only when the field is present, or every edit would reset the priority.
std::string priorityField(const nlohmann::json& body) {
  auto priority = optionalString(body, "priority").value_or("medium");
  if (!isOneOf(priority, {"urgent", "high", "medium", "low"})) {
    throw invalidField("Field 'priority' must be urgent, high, medium or low");
  }
  return priority;
}

std::optional<int> reminderField(const nlohmann::json& body) {
  const auto found = body.find("reminder_minutes");
  if (found == body.end() || found->is_null()) return std::nullopt;
  // The range is checked as long long before the value is narrowed to int, so 3000000000 is
  // refused instead of wrapping. A fraction, and even 15.0, fails the integer test.
  if (!found->is_number_integer() || found->get<long long>() < 0 || found->get<long long>() > 10080) {
    throw invalidField("Field 'reminder_minutes' must be a whole number of minutes from 0 to 10080");
  }
  return found->get<int>();
}

// An id naming one of the user's own records, or an empty value for "no link".
std::optional<std::string> linkField(Connection& connection, const Identity& identity, const nlohmann::json& body,
                                     const char* field) {
  auto id = optionalString(body, field);
  // An empty id is "no link", which lets an update remove one.
  if (!id || id->empty()) return std::nullopt;
  const std::string_view name = field;
  // Any name other than the two tested is checked as a customer, so a new kind of link needs its
  // own branch here.
  const bool owned = name == "source_email_id" ? TaskStore::ownsEmail(connection, identity, *id)
                     : name == "deal_id"       ? TaskStore::ownsDeal(connection, identity, *id)
                                               : CustomerStore::owns(connection, identity, *id);
  // The same error covers a record that does not exist and one that belongs to somebody else.
  if (!owned) throw invalidField(std::string("Field '") + field + "' names nothing of yours");
  return id;
}

// Status, priority, category, tag and order are left to the store. The due group is filtered here
// because it depends on today's date in the user's zone, which the database does not hold.
Reply handleList(ServiceContext& context, Request& request) {
  tasks::TaskFilter filter;
  filter.status = choiceQuery(request, "status", {"pending", "suggested", "completed"}, "pending, suggested or completed");
  filter.priority = choiceQuery(request, "priority", {"urgent", "high", "medium", "low"}, "urgent, high, medium or low");
  filter.category = request.query("category");
  filter.tag = request.query("tag");
  filter.sortBy = choiceQuery(request, "sort_by", {"due_date", "priority", "created_at"}, "due_date, priority or created_at")
                      .value_or("due_date");
  filter.includeArchived = booleanQuery(request, "include_archived");
  const auto due = choiceQuery(request, "due", {"overdue", "today", "upcoming", "none"}, "overdue, today, upcoming or none");
  const auto now = context.clock();
  // A transaction rather than a read, because zoneFor may write.
  return Reply::json(context.database.transaction([&](Connection& connection) {
    const auto zone = zoneFor(connection, request);
    const auto today = zone.dateOf(now);
    nlohmann::json list = nlohmann::json::array();
    for (auto& task : TaskStore::list(connection, request.identity(), filter)) {
      if (due) {
        // Completed tasks belong to no due group, the same rule handleSummary counts by. Asking
        // for due=today together with status=completed therefore gives an empty list.
        if (task.json["status"] == "completed") continue;
        const auto group = tasks::dueGroup(task.due, zone, today);
        // These names must match the values accepted for the due parameter above.
        const char* name = group == tasks::DueGroup::overdue   ? "overdue"
                           : group == tasks::DueGroup::today   ? "today"
                           : group == tasks::DueGroup::upcoming ? "upcoming"
                                                                : "none";
        if (*due != name) continue;
      }
      // Moving the JSON out is fine here, as this is the last use of the task in the loop.
      list.push_back(std::move(task.json));
    }
    return list;
  }));
}

// Counts by day group for the tray and the dashboard, in the user's day.
Reply handleSummary(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  return Reply::json(context.database.transaction([&](Connection& connection) {
    const auto zone = zoneFor(connection, request);
    const auto today = zone.dateOf(now);
    // Indexed by the numeric value of DueGroup, so the enum has to run overdue, today, upcoming,
    // none from 0 to 3. The reply below reads the slots in that order.
    int counts[4] = {0, 0, 0, 0};
    int completed = 0;
    // The default filter leaves archived tasks out and sets no status, so suggested tasks are
    // counted along with pending ones.
    for (const auto& task : TaskStore::list(connection, request.identity(), {})) {
      if (task.json["status"] == "completed") {
        ++completed;
        continue;
      }
      ++counts[static_cast<int>(tasks::dueGroup(task.due, zone, today))];
    }
    // Open deal activities count where their day puts them.
    for (const auto& activity : Agenda::upcoming(connection, request.identity(), true, "pending", false, today)) {
      // An activity's day is wrapped in a Due without an instant, so tasks and activities are
      // grouped by the same function.
      ++counts[static_cast<int>(tasks::dueGroup(Due{activity["due_date"].get<std::string>(), {}}, zone, today))];
    }
    // "due" is what needs attention now: 2 overdue and 3 today give 5. The date and zone tell the
    // client which day the counts were made for.
    return nlohmann::json{{"overdue", counts[0]}, {"today", counts[1]},     {"upcoming", counts[2]},
                          {"no_date", counts[3]}, {"completed", completed}, {"due", counts[0] + counts[1]},
                          {"date", formatCivilDate(today)}, {"time_zone", zone.name()}};
  }));
}

Reply handleGet(ServiceContext& context, Request& request) {
  auto task = context.database.read(
      [&](Connection& connection) { return TaskStore::get(connection, request.identity(), request.parameter("id")); });
  if (!task) throw notFound(taskNotFound);
  return Reply::json(*task);
}

// Everything that needs no database is checked before the transaction opens. Links need a
// connection, so they are checked inside it.
Reply handleCreate(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  tasks::NewTask task;
  task.description = trimmed(optionalString(body, "description").value_or(""));
  task.title = trimmed(optionalString(body, "title").value_or(""));
  // A client may send only a description. The title is then taken from it, and the error below is
  // reached only when neither field gives one.
  if (task.title.empty()) task.title = tasks::titleFromDescription(task.description);
  if (task.title.empty()) throw invalidField("Field 'description' must not be empty");
  // When the whole description became the title, it is cleared so that the same text is not stored
  // twice.
  if (task.description == task.title) task.description.clear();
  task.due = dueField(body);
  task.priority = priorityField(body);
  task.status = optionalString(body, "status").value_or("pending");
  if (!isOneOf(task.status, {"pending", "suggested", "completed"})) {
    throw invalidField("Field 'status' must be pending, suggested or completed");
  }
  if (auto category = optionalString(body, "category"); category && !trimmed(*category).empty()) {
    task.category = trimmed(*category);
  }
  task.reminderMinutes = reminderField(body);
  const auto now = context.clock();
  // Links are checked in the same transaction that writes: all or nothing.
  auto created = context.database.transaction([&](Connection& connection) {
    const auto& identity = request.identity();
    task.sourceEmailId = linkField(connection, identity, body, "source_email_id");
    // "email_id" is accepted as a second name for the same link and is looked at only when
    // "source_email_id" gave none.
    if (!task.sourceEmailId) task.sourceEmailId = linkField(connection, identity, body, "email_id");
    task.dealId = linkField(connection, identity, body, "deal_id");
    task.customerId = linkField(connection, identity, body, "customer_id");
    const auto id = TaskStore::create(connection, identity, task, now);
    // Dereferenced directly because the row was written just before in the same transaction.
    return *TaskStore::get(connection, identity, id);
  });
  return Reply::json({{"success", true}, {"task", created}, {"id", created["id"]}}, 201);
}

// Collects only the fields present in the body, so a field left out keeps its stored value while
// an emptied one is written as null or blank. The keys in changes are the names TaskStore::update
// works with.
Reply handleUpdate(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  nlohmann::json changes = nlohmann::json::object();
  if (hasField(body, "title")) {
    const auto title = trimmed(requiredString(body, "title"));
    if (title.empty()) throw invalidField("Field 'title' must not be empty");
    changes["title"] = title;
  }
  if (hasField(body, "description")) changes["description"] = trimmed(optionalString(body, "description").value_or(""));
  if (hasField(body, "due_date")) {
    const auto due = dueField(body);
    // Both columns are written every time. A task moved from a whole day to an instant gets
    // due_date null and due_at set, which keeps the rule that only one is filled; clearing the
    // deadline nulls both.
    changes["due_date"] = due.date ? nlohmann::json(*due.date) : nlohmann::json(nullptr);
    changes["due_at"] = due.at ? nlohmann::json(*due.at) : nlohmann::json(nullptr);
  }
  if (hasField(body, "status")) {
    const auto status = requiredString(body, "status");
    if (!isOneOf(status, {"pending", "suggested", "completed"})) {
      throw invalidField("Field 'status' must be pending, suggested or completed");
    }
    changes["status"] = status;
  }
  if (hasField(body, "priority")) changes["priority"] = priorityField(body);
  if (hasField(body, "category")) {
    const auto category = trimmed(optionalString(body, "category").value_or(""));
    // A blank category is stored as null, matching create, which leaves it unset.
    changes["category"] = category.empty() ? nlohmann::json(nullptr) : nlohmann::json(category);
  }
  if (hasField(body, "reminder_minutes")) {
    const auto minutes = reminderField(body);
    changes["reminder_minutes"] = minutes ? nlohmann::json(*minutes) : nlohmann::json(nullptr);
  }
  // The table has an archived_at time and no archived column, so this key is a flag and not a
  // column value like the others.
  if (hasField(body, "archived")) changes["archived"] = requiredBool(body, "archived");
  const auto now = context.clock();
  auto updated = context.database.transaction([&](Connection& connection) -> std::optional<nlohmann::json> {
    const auto& identity = request.identity();
    // These names serve both as body fields and as keys in changes. A foreign id throws inside the
    // transaction, before update is called.
    for (const char* link : {"source_email_id", "deal_id", "customer_id"}) {
      if (!hasField(body, link)) continue;
      const auto id = linkField(connection, identity, body, link);
      changes[link] = id ? nlohmann::json(*id) : nlohmann::json(nullptr);
    }
    if (!TaskStore::update(connection, identity, request.parameter("id"), changes, now)) return std::nullopt;
    // Read back in the same transaction, so the reply shows the task as this request left it.
    return TaskStore::get(connection, identity, request.parameter("id"));
  });
  if (!updated) throw notFound(taskNotFound);
  return Reply::json(*updated);
}

Reply handleDelete(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  const bool removed = context.database.transaction([&](Connection& connection) {
    return TaskStore::remove(connection, request.identity(), request.parameter("id"), now);
  });
  if (!removed) throw notFound(taskNotFound);
  return Reply::json({{"success", true}});
}

// Undoes handleDelete and returns the whole task, so the client can put it back without another
// request.
Reply handleRestore(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  auto restored = context.database.transaction([&](Connection& connection) -> std::optional<nlohmann::json> {
    if (!TaskStore::restore(connection, request.identity(), request.parameter("id"), now)) return std::nullopt;
    return TaskStore::get(connection, request.identity(), request.parameter("id"));
  });
  if (!restored) throw notFound(taskNotFound);
  return Reply::json({{"success", true}, {"task", *restored}});
}

// The reply carries each task's former status because the client has to send them back to undo;
// see handleUndoCompleteAll.
Reply handleCompleteAll(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  const auto before = context.database.transaction(
      [&](Connection& connection) { return TaskStore::completeAll(connection, request.identity(), now); });
  nlohmann::json ids = nlohmann::json::array();
  nlohmann::json statuses = nlohmann::json::object();
  // The map is ordered by id, so completed_ids comes in id order and not in the order of the task
  // list.
  for (const auto& [id, status] : before) {
    ids.push_back(id);
    statuses[id] = status;
  }
  return Reply::json({{"success", true}, {"completed_ids", ids}, {"original_statuses", statuses}});
}

// Takes a list of { id, original_status }, not the object that handleCompleteAll returns. The
// whole list is checked before the transaction, so one bad entry means no task is changed.
Reply handleUndoCompleteAll(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  const auto list = body.find("tasks");
  if (list == body.end() || !list->is_array()) throw invalidField("Field 'tasks' must be a list");
  std::vector<std::pair<std::string, std::string>> statuses;
  for (const auto& entry : *list) {
    if (!entry.is_object()) throw invalidField("Field 'tasks' must be a list of { id, original_status }");
    const auto id = requiredString(entry, "id");
    const auto status = optionalString(entry, "original_status").value_or("pending");
    // "completed" is refused, since putting it back would undo nothing.
    if (!isOneOf(status, {"pending", "suggested"})) throw invalidField("Field 'original_status' must be pending or suggested");
    statuses.emplace_back(id, status);
  }
  const auto now = context.clock();
  const auto restored = context.database.transaction([&](Connection& connection) {
    return TaskStore::undoCompleteAll(connection, request.identity(), statuses, now);
  });
  // This may be lower than the number sent, because tasks no longer completed are left alone.
  return Reply::json({{"success", true}, {"restored", restored}});
}

Reply handleReminders(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  return Reply::json(context.database.transaction([&](Connection& connection) {
    const auto zone = zoneFor(connection, request);
    return nlohmann::json{
        {"reminders", Agenda::takeDueReminders(connection, request.identity(), zone, request.language(), now)}};
  }));
}

// Drops the open proposals, reads the message again and lists the result in one transaction, so a
// failure on the way leaves the old proposals in place.
Reply handleExtract(ServiceContext& context, Request& request) {
  const auto emailId = requiredString(request.body(), "email_id");
  const auto now = context.clock();
  auto found = context.database.transaction([&](Connection& connection) -> std::optional<nlohmann::json> {
    const auto zone = zoneFor(connection, request);
    if (!TaskSuggestions::extractAgain(connection, request.identity(), emailId, zone, now)) return std::nullopt;
    // The reading just made left its marker, so open only lists here and does not run the
    // extractor twice.
    return TaskSuggestions::open(connection, request.identity(), emailId, zone, now);
  });
  // The id came in the body, so an unknown one is an invalid field here and not the "not found"
  // used where it is part of the path.
  if (!found) throw invalidField("Field 'email_id' names no e-mail of yours");
  return Reply::json({{"success", true}, {"suggested_tasks", *found}});
}

Reply handleSuggested(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  // A GET that writes: the first request for a message runs the extraction and stores its
  // proposals.
  auto found = context.database.transaction([&](Connection& connection) {
    return TaskSuggestions::open(connection, request.identity(), request.parameter("emailId"),
                                 zoneFor(connection, request), now);
  });
  if (!found) throw notFound("Email not found");
  return Reply::json({{"suggested_tasks", *found}});
}

// Maps an outcome to an HTTP reply or a thrown error. It runs after the transaction has ended,
// which loses nothing, as the outcomes other than done are returned before anything is written.
Reply answer(SuggestionOutcome outcome) {
  switch (outcome) {
    case SuggestionOutcome::emailNotFound: throw notFound("Email not found");
    case SuggestionOutcome::notFound: throw notFound("Suggested task not found");
    case SuggestionOutcome::answered: throw conflict("This suggestion has already been answered");
    case SuggestionOutcome::done: break;
  }
  return Reply::json({{"success", true}});
}

Reply handleAccept(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  std::string taskId;
  // Called only for its errors; its plain success reply is dropped for the one below, which adds
  // the new task's id.
  answer(context.database.transaction([&](Connection& connection) {
    return TaskSuggestions::accept(connection, request.identity(), request.parameter("emailId"),
                                   request.parameter("taskId"), now, &taskId);
  }));
  return Reply::json({{"success", true}, {"task_id", taskId}});
}

Reply handleReject(ServiceContext& context, Request& request) {
  return answer(context.database.transaction([&](Connection& connection) {
    return TaskSuggestions::reject(connection, request.identity(), request.parameter("emailId"),
                                   request.parameter("taskId"));
  }));
}

Reply handleAnswerAll(ServiceContext& context, Request& request, bool accept) {
  const auto now = context.clock();
  const auto count = context.database.transaction([&](Connection& connection) {
    const auto zone = zoneFor(connection, request);
    const auto& emailId = request.parameter("emailId");
    return accept ? TaskSuggestions::acceptAll(connection, request.identity(), emailId, zone, now)
                  : TaskSuggestions::rejectAll(connection, request.identity(), emailId, zone, now);
  });
  // Tests the optional and not the number: a message with no open proposals gives 0 and a normal
  // success reply.
  if (!count) throw notFound("Email not found");
  return Reply::json({{"success", true}, {"count", *count}});
}

// Thin wrappers that fix the flag, because the routes are bound to handlers taking just a context
// and a request.
Reply handleAcceptAll(ServiceContext& context, Request& request) { return handleAnswerAll(context, request, true); }
Reply handleRejectAll(ServiceContext& context, Request& request) { return handleAnswerAll(context, request, false); }

Reply handleEmailTasks(ServiceContext& context, Request& request) {
  // A plain read is enough, as neither call writes and no time zone is involved.
  auto found = context.database.read([&](Connection& connection) -> std::optional<nlohmann::json> {
    // tasksOf gives an empty list for an unknown message, so ownership is asked first to tell that
    // apart from a message without tasks.
    if (!TaskStore::ownsEmail(connection, request.identity(), request.parameter("emailId"))) return std::nullopt;
    return TaskSuggestions::tasksOf(connection, request.identity(), request.parameter("emailId"));
  });
  if (!found) throw notFound("Email not found");
  return Reply::json({{"tasks", *found}});
}

Reply handleUpcomingActivities(ServiceContext& context, Request& request) {
  const bool includeOverdue = booleanQuery(request, "include_overdue");
  const bool includeArchived = booleanQuery(request, "include_archived");
  const auto status = choiceQuery(request, "status", {"pending", "completed"}, "pending or completed");
  const auto now = context.clock();
  // Needs a transaction for the same reason as handleList: zoneFor may store the zone.
  return Reply::json(context.database.transaction([&](Connection& connection) {
    const auto today = zoneFor(connection, request).dateOf(now);
    return Agenda::upcoming(connection, request.identity(), includeOverdue, status, includeArchived, today);
  }));
}

// Follows the pattern of handleUpdate for deal activities, which accept fewer statuses and keep
// day and time of day in separate fields.
Reply handleUpdateActivity(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  nlohmann::json changes = nlohmann::json::object();
  if (hasField(body, "status")) {
    const auto status = requiredString(body, "status");
    if (!isOneOf(status, {"pending", "completed"})) throw invalidField("Field 'status' must be pending or completed");
    changes["status"] = status;
  }
  if (hasField(body, "title")) {
    const auto title = trimmed(requiredString(body, "title"));
    if (title.empty()) throw invalidField("Field 'title' must not be empty");
    changes["title"] = title;
  }
  if (hasField(body, "description")) changes["description"] = optionalString(body, "description").value_or("");
  if (hasField(body, "due_date")) {
    const auto due = optionalString(body, "due_date");
    // Unlike a task, an activity cannot lose its date: an empty value is refused, and so is a
    // timestamp.
    if (!due || !parseCivilDate(*due)) throw invalidField("Field 'due_date' must be a date like 2025-03-01");
    changes["due_date"] = *due;
  }
  if (hasField(body, "due_time")) {
    const auto time = optionalString(body, "due_time");
    // The order of the tests matters: the length is checked before characters are indexed, and the
    // digits before stoi, which throws on text. "14:30" passes with 14 < 24 and 30 < 60; "9:30"
    // fails on length and "24:00" on the hour. The casts are needed because isdigit is undefined
    // for negative char values.
    const bool valid = !time || time->empty() ||
                       (time->size() == 5 && (*time)[2] == ':' && std::isdigit(static_cast<unsigned char>((*time)[0])) &&
                        std::isdigit(static_cast<unsigned char>((*time)[1])) &&
                        std::isdigit(static_cast<unsigned char>((*time)[3])) &&
                        std::isdigit(static_cast<unsigned char>((*time)[4])) && std::stoi(time->substr(0, 2)) < 24 &&
                        std::stoi(time->substr(3, 2)) < 60);
    if (!valid) throw invalidField("Field 'due_time' must be a time like 14:30");
    // An empty time is stored as null, so the activity keeps its day without a time.
    changes["due_time"] = time && !time->empty() ? nlohmann::json(*time) : nlohmann::json(nullptr);
  }
  if (hasField(body, "reminder_email")) changes["reminder_email"] = requiredBool(body, "reminder_email");
  const bool found = context.database.transaction([&](Connection& connection) {
    return Agenda::updateActivity(connection, request.identity(), request.parameter("id"), changes);
  });
  if (!found) throw notFound("Activity not found");
  return Reply::json({{"success", true}});
}

}  // namespace

// Adapts each handler to the router by binding the shared context, which is captured by reference.
void registerTaskRoutes(Router& router, ServiceContext& context) {
  const auto bind = [&context](auto handler) { return withContext(context, handler); };
  // Patterns with a parameter first: a later literal route ("/tasks/summary") wins over them.
  router.get("/tasks/{id}", bind(handleGet));
  router.patch("/tasks/{id}", bind(handleUpdate));
  router.httpDelete("/tasks/{id}", bind(handleDelete));
  router.post("/tasks/{id}/restore", bind(handleRestore));
  router.get("/tasks", bind(handleList));
  router.post("/tasks", bind(handleCreate));
  router.get("/tasks/summary", bind(handleSummary));
  router.post("/tasks/complete-all", bind(handleCompleteAll));
  router.post("/tasks/undo-complete-all", bind(handleUndoCompleteAll));
  router.post("/tasks/reminders", bind(handleReminders));
  router.post("/tasks/extract", bind(handleExtract));
  router.get("/emails/{emailId}/tasks", bind(handleEmailTasks));
  router.get("/emails/{emailId}/suggested-tasks", bind(handleSuggested));
  router.post("/emails/{emailId}/suggested-tasks/{taskId}/accept", bind(handleAccept));
  router.post("/emails/{emailId}/suggested-tasks/{taskId}/reject", bind(handleReject));
  // One path segment shorter than the single accept and reject routes, so "accept-all" cannot be
  // taken for a suggestion id.
  router.post("/emails/{emailId}/suggested-tasks/accept-all", bind(handleAcceptAll));
  router.post("/emails/{emailId}/suggested-tasks/reject-all", bind(handleRejectAll));
  router.get("/activities/upcoming", bind(handleUpcomingActivities));
  router.put("/activities/{id}", bind(handleUpdateActivity));
}

}  // namespace norva
