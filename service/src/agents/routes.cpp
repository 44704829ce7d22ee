#include "agents/routes.h"

#include "agents/AgentStore.h"
#include "core/ServiceContext.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"

namespace norva {

namespace {

Reply handleAgents(ServiceContext& context, Request& request) {
  return Reply::json(context.database.transaction([&](Connection& connection) {
    return nlohmann::json::array({agents::mailAssistant(connection, request.identity(), context.clock())});
  }));
}

// "08:00": two-digit hours 00-23, a colon, two-digit minutes.
bool isClockTime(const std::string& text) {
  if (text.size() != 5 || text[2] != ':') return false;
  for (const std::size_t i : {0u, 1u, 3u, 4u}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return (text[0] - '0') * 10 + (text[1] - '0') < 24 && text[3] < '6';
}

// Stored values over the defaults; the booking switch follows the assistant until written.
nlohmann::json preferencesOf(Connection& connection, const Identity& identity, TimePoint now) {
  nlohmann::json preferences{{"daily_summary_enabled", false},
                             {"daily_summary_time", "08:00"},
                             {"booking_assistant_enabled",
                              agents::bookingEnabled(agents::mailAssistant(connection, identity, now))},
                             {"booking_auto_suggest_times", true},
                             {"booking_send_reminders", true}};
  auto row = connection.query("SELECT preferences FROM activity_preferences WHERE user_id = ?");
  if (row.bind(identity.userId).step()) {
    const auto stored = nlohmann::json::parse(row.text(0), nullptr, false);
    if (stored.is_object()) {
      for (const auto& [key, value] : stored.items()) preferences[key] = value;
    }
  }
  return preferences;
}

Reply handleGetPreferences(ServiceContext& context, Request& request) {
  return Reply::json(context.database.transaction(
      [&](Connection& connection) { return preferencesOf(connection, request.identity(), context.clock()); }));
}

// Written whole by the client; a field left out keeps its value.
Reply handlePutPreferences(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  nlohmann::json changes = nlohmann::json::object();
  for (const char* field : {"daily_summary_enabled", "booking_assistant_enabled", "booking_auto_suggest_times",
                            "booking_send_reminders"}) {
    if (const auto value = optionalBool(body, field)) changes[field] = *value;
  }
  if (const auto time = optionalString(body, "daily_summary_time")) {
    if (!isClockTime(*time)) throw invalidField("Field 'daily_summary_time' must be a time like 08:00");
    changes["daily_summary_time"] = *time;
  }
  return Reply::json(context.database.transaction([&](Connection& connection) {
    auto preferences = preferencesOf(connection, request.identity(), context.clock());
    for (const auto& [key, value] : changes.items()) preferences[key] = value;
    connection
        .query("INSERT INTO activity_preferences (user_id, preferences) VALUES (?, ?) "
               "ON CONFLICT (user_id) DO UPDATE SET preferences = excluded.preferences")
        .bind(request.identity().userId)
        .bind(preferences.dump())
        .run();
    return preferences;
  }));
}

}  // namespace

void registerAgentRoutes(Router& router, ServiceContext& context) {
  const auto bind = [&context](Reply (*handler)(ServiceContext&, Request&)) { return withContext(context, handler); };
  router.get("/agents", bind(handleAgents));
  router.get("/user/activity-preferences", bind(handleGetPreferences));
  router.put("/user/activity-preferences", bind(handlePutPreferences));
}

}  // namespace norva
