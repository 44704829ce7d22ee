/*
 * Serves the daily briefing, the overview, the reply assistant's list with its marks and settings,
 * and the tool switches over HTTP. Handlers check their input first, then do the database work in
 * a read or a transaction, and reply with JSON. Changes to marks and settings also drop the stored
 * briefing inside the same transaction, so the next read builds a new one instead of serving the
 * old one from the cache.
 */
#include "briefing/routes.h"

#include <chrono>

#include "briefing/AssistantSettings.h"
#include "briefing/DailyBriefing.h"
#include "briefing/DailyOverview.h"
#include "briefing/HandledMarks.h"
#include "briefing/WaitingMail.h"
#include "core/ServiceContext.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"

namespace norva {

namespace {

using namespace briefing;

// A briefing read again within this time is answered from the one already built.
constexpr std::chrono::seconds briefingCacheAge{300};
// A longer list is refused as a whole, not cut short.
constexpr std::size_t maxMarkedIds = 500;
constexpr int maxWaitingEmails = 50;

// Both briefing routes end here; `fresh` skips the lookup but still stores the result, so a
// refresh also renews what later reads get. The clock is read once, so the cache check, the
// building and the stored time agree.
Reply briefingReply(ServiceContext& context, Request& request, bool fresh) {
  const auto now = context.clock();
  const auto language = request.language();
  const auto& identity = request.identity();
  if (!fresh) {
    auto cached = context.database.read(
        [&](Connection& connection) { return cachedBriefing(connection, identity, language, now, briefingCacheAge); });
    if (cached) return Reply::json(std::move(*cached));
  }
  // Building needs only a read; the write transaction is opened afterwards, just for storing the
  // result.
  auto briefing = context.database.read([&](Connection& connection) {
    return buildBriefing(connection, identity, now, zoneOf(connection, identity), language);
  });
  context.database.transaction(
      [&](Connection& connection) { storeBriefing(connection, identity, language, briefing, now); });
  return Reply::json(std::move(briefing));
}

Reply handleBriefing(ServiceContext& context, Request& request) { return briefingReply(context, request, false); }
Reply handleBriefingRefresh(ServiceContext& context, Request& request) { return briefingReply(context, request, true); }

// A missing parameter and a malformed one give the same error, so callers use this only where the
// date is required.
CivilDate dateQuery(const Request& request, const char* name) {
  const auto text = request.query(name);
  const auto date = text ? parseCivilDate(*text) : std::nullopt;
  if (!date) throw invalidField(std::string("Query parameter '") + name + "' must be a date like 2026-03-01");
  return *date;
}

// One day (`date`, else today) or a span (`start_date` to `end_date`), in the user's days.
Reply handleOverview(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  const auto& identity = request.identity();
  // Either end alone selects the span form, and the missing end is then reported as an error. When
  // a span is given, `date` is ignored.
  const bool span = request.query("start_date") || request.query("end_date");
  std::optional<CivilDate> first, last;
  if (span) {
    first = dateQuery(request, "start_date");
    last = dateQuery(request, "end_date");
    if (*last < *first) throw invalidField("Query parameter 'end_date' must not be before 'start_date'");
    // The difference is one less than the number of days, hence `>=`. From 1 March to 31 March is
    // a difference of 30, so 31 days pass; up to 1 April it is 31 and is refused.
    if (std::chrono::sys_days(*last) - std::chrono::sys_days(*first) >= std::chrono::days(maxOverviewDays)) {
      throw invalidField("The period may be at most " + std::to_string(maxOverviewDays) + " days");
    }
  } else if (request.query("date")) {
    first = last = dateQuery(request, "date");
  }
  // `force_regenerate` is accepted: the overview is always built from the store as it is now.
  return Reply::json(context.database.read([&](Connection& connection) {
    // Today depends on the user's zone, which has to be read from the database first, so the
    // default day is filled in here and not during the checks above.
    const auto zone = zoneOf(connection, identity);
    const auto today = zone.dateOf(now);
    return dailyOverview(connection, identity, first.value_or(today), last.value_or(today), zone, request.language());
  }));
}

// Lists the waiting mail with its draft state, together with the counters and the settings that
// shaped the list, all taken from one read.
Reply handleMorningReady(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  const auto& identity = request.identity();
  return Reply::json(context.database.read([&](Connection& connection) {
    auto settings = settingsJson(connection, identity);
    // Copied out now because the settings are moved into the reply at the end.
    const int threshold = settings["hours_threshold"];
    nlohmann::json emails = nlohmann::json::array();
    int ready = 0;
    for (auto& entry : waitingEmails(connection, identity, now, threshold, request.language(), maxWaitingEmails)) {
      auto email = std::move(entry.email);
      email["hours_waiting"] = entry.hoursWaiting;
      email["draft_status"] = entry.draftId ? "ready" : "none";
      // Without a draft the key is still present, with a null value.
      email["draft_id"] = entry.draftId ? nlohmann::json(*entry.draftId) : nlohmann::json();
      ready += entry.draftId ? 1 : 0;
      // Mail answered straight in the mailbox arrives as a Sent reply and is no longer waiting.
      email["replied_externally"] = false;
      // A flag that the draft does not carry is reported as false. The lookup needs an object,
      // which waitingEmails provides even for mail without a draft.
      for (const auto* flag : {"faq_tool_used", "calendar_tool_used", "knowledge_tool_used", "website_tool_used"}) {
        email[flag] = entry.draftFlags.value(flag, false);
      }
      emails.push_back(std::move(email));
    }
    // The same number of hours for which a handled mark keeps mail off the list, so this counts
    // the e-mails whose mark is still in force.
    const auto handled =
        markedSince(connection, identity, std::string("handled"), now - std::chrono::hours(markHours)).size();
    // Must be built before the list is moved into the reply, as it takes the list's size. That
    // size is after the limit, so `waiting` is 50 at most.
    nlohmann::json stats{{"waiting", emails.size()},
                         {"drafts_ready", ready},
                         {"handled_recently", handled},
                         {"hours_threshold", threshold}};
    return nlohmann::json{{"emails", std::move(emails)}, {"stats", std::move(stats)}, {"settings", std::move(settings)}};
  }));
}

// No type, or an empty one, means both types; an unknown one is an error, not an empty result.
std::optional<std::string> markTypeQuery(const Request& request) {
  auto type = request.query("action_type");
  if (!type || type->empty()) return std::nullopt;
  if (!isMarkType(*type)) throw invalidField("Query parameter 'action_type' must be handled or dismissed");
  return type;
}

Reply handleHandledList(ServiceContext& context, Request& request) {
  const auto type = markTypeQuery(request);
  // Counted back from now in hours; 24 * 365 is 8760 hours, or one year.
  const auto since = request.queryInteger("since_hours", markHours, 1, 24 * 365);
  const auto now = context.clock();
  return Reply::json({{"email_ids", context.database.read([&](Connection& connection) {
                         return markedSince(connection, request.identity(), type, now - std::chrono::hours(since));
                       })}});
}

// The whole request is checked before the transaction opens, so one bad field means that nothing
// is marked.
Reply handleMark(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  // The presence test has to come first: `body` is const, and indexing a const JSON object with a
  // missing key is undefined.
  if (!hasField(body, "email_ids") || !body["email_ids"].is_array() || body["email_ids"].empty() ||
      body["email_ids"].size() > maxMarkedIds) {
    throw invalidField("Field 'email_ids' must be a list of 1 to " + std::to_string(maxMarkedIds) + " ids");
  }
  std::vector<std::string> ids;
  for (const auto& id : body["email_ids"]) {
    if (!id.is_string()) throw invalidField("Field 'email_ids' must hold text ids");
    ids.push_back(id);
  }
  // Leaving the type out means handled, whereas in the list and delete queries it means both
  // types.
  const auto type = optionalString(body, "action_type").value_or("handled");
  if (!isMarkType(type)) throw invalidField("Field 'action_type' must be handled or dismissed");
  std::optional<nlohmann::json> data;
  // An explicit null counts as not given; in both cases the mark is stored without data.
  if (hasField(body, "action_data") && !body["action_data"].is_null()) {
    if (!body["action_data"].is_object()) throw invalidField("Field 'action_data' must be an object");
    data = body["action_data"];
  }
  const auto now = context.clock();
  const auto marked = context.database.transaction([&](Connection& connection) {
    const auto count = markEmails(connection, request.identity(), ids, type, data, now);
    // Done even when no id matched, which costs no more than one extra build.
    forgetBriefing(connection, request.identity());
    return count;
  });
  return Reply::json({{"marked", marked}, {"action_type", type}});
}

// Removes one type of mark or, without a type, both. An e-mail of another user gives the same
// not-found answer as one without marks, since the delete matches no row in either case.
Reply handleUnmark(ServiceContext& context, Request& request) {
  const auto type = markTypeQuery(request);
  const auto removed = context.database.transaction([&](Connection& connection) {
    const auto count = unmark(connection, request.identity(), request.parameter("emailId"), type);
    // When nothing was removed the briefing is still right and is kept.
    if (count > 0) forgetBriefing(connection, request.identity());
    return count;
  });
  if (removed == 0) throw notFound("Mark not found");
  return Reply::json({{"removed", removed}});
}

Reply handleGetSettings(ServiceContext& context, Request& request) {
  return Reply::json(
      context.database.read([&](Connection& connection) { return settingsJson(connection, request.identity()); }));
}

// Fields not given keep their stored value.
Reply handlePutSettings(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  if (!body.is_object()) throw invalidField("The body must be an object");
  std::optional<int> threshold;
  // Null is treated like a missing field and leaves the stored threshold alone.
  if (hasField(body, "hours_threshold") && !body["hours_threshold"].is_null()) {
    const auto& value = body["hours_threshold"];
    // Only JSON integers pass, so 24.0 is refused. The range is tested on the wide type before
    // narrowing: 4294967297 cut to a 32-bit int would read as 1.
    if (!value.is_number_integer() || value.get<long long>() < minHoursThreshold ||
        value.get<long long>() > maxHoursThreshold) {
      throw invalidField("Field 'hours_threshold' must be a whole number of hours from " +
                         std::to_string(minHoursThreshold) + " to " + std::to_string(maxHoursThreshold));
    }
    threshold = value.get<int>();
  }
  // Keeps three cases apart: a missing field stays empty and changes nothing, an empty text
  // becomes "none", and an unknown word is an error.
  const auto choice = [&](const char* field) {
    auto value = optionalString(body, field);
    if (value && value->empty()) value = "none";
    if (value && !isDraftPriority(*value)) {
      throw invalidField(std::string("Field '") + field + "' must be all, high_medium, high_only or none");
    }
    return value;
  };
  // The remaining fields are checked here, ahead of the transaction, so a bad one leaves the
  // settings as they were.
  const auto enabled = optionalBool(body, "enabled");
  const auto morning = choice("auto_generate_priority");
  const auto immediate = choice("pipeline_auto_draft");
  const auto now = context.clock();
  return Reply::json(context.database.transaction([&](Connection& connection) {
    // Read in the same transaction as the write, so that fields not given are written back with
    // their current values.
    auto settings = readSettings(connection, request.identity());
    // These test whether a value was given, not what it is; `enabled: false` therefore gets
    // through and switches the assistant off.
    if (enabled) settings.enabled = *enabled;
    if (threshold) settings.hoursThreshold = *threshold;
    if (morning) settings.autoGeneratePriority = *morning;
    if (immediate) settings.pipelineAutoDraft = *immediate;
    writeSettings(connection, request.identity(), settings, now);
    forgetBriefing(connection, request.identity());
    return settingsJson(connection, request.identity());
  }));
}

Reply handleGetTools(ServiceContext& context, Request& request) {
  return Reply::json(
      context.database.read([&](Connection& connection) { return toolPreferences(connection, request.identity()); }));
}

// Sets one switch per request and replies with the preferences as read back after the change,
// inside the same transaction. An unknown tool name is refused before anything is written.
Reply handlePatchTool(ServiceContext& context, Request& request) {
  const auto tool = requiredString(request.body(), "tool");
  if (!isTool(tool)) {
    throw invalidField("Field 'tool' must be faq, calendar, customer, deal, knowledge, website or draft_sync_to_provider");
  }
  const bool enabled = requiredBool(request.body(), "enabled");
  return Reply::json(context.database.transaction([&](Connection& connection) {
    setToolPreference(connection, request.identity(), tool, enabled);
    return toolPreferences(connection, request.identity());
  }));
}

}  // namespace

void registerBriefingRoutes(Router& router, ServiceContext& context) {
  // Adapts handlers that take the context and the request to the form the router stores.
  const auto bind = [&context](auto handler) { return withContext(context, handler); };
  router.get("/daily-briefing", bind(handleBriefing));
  router.post("/daily-briefing/refresh", bind(handleBriefingRefresh));
  router.get("/daily-overview", bind(handleOverview));
  router.get("/morning-ready", bind(handleMorningReady));
  router.get("/morning-ready/settings", bind(handleGetSettings));
  router.put("/morning-ready/settings", bind(handlePutSettings));
  router.get("/morning-ready/handled", bind(handleHandledList));
  router.post("/morning-ready/handled", bind(handleMark));
  // The placeholder's name must match the one handleUnmark asks for.
  router.httpDelete("/morning-ready/handled/{emailId}", bind(handleUnmark));
  router.get("/user/tool-preferences", bind(handleGetTools));
  router.patch("/user/tool-preferences", bind(handlePatchTool));
}

}  // namespace norva
