#include "calendar/routes.h"

#include <algorithm>
#include <set>

#include "calendar/CalendarStore.h"
#include "calendar/CalendarTime.h"
#include "calendar/FreeSlots.h"
#include "calendar/UserZone.h"
#include "core/ServiceContext.h"
#include "core/Time.h"
#include "core/UiText.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"

namespace norva {

namespace {

using calendar::CalendarEvent;
using calendar::CalendarStore;
using std::chrono::days;
using std::chrono::minutes;

const char* const eventNotFound = "Event not found";
constexpr auto longestEvent = days(30);
constexpr std::size_t longestTitle = 500;
constexpr std::size_t longestText = 20'000;

std::vector<std::string> splitList(const std::optional<std::string>& text) {
  std::vector<std::string> items;
  if (!text) return items;
  std::size_t from = 0;
  while (from <= text->size()) {
    const auto comma = text->find(',', from);
    auto item = trimmed(std::string_view(*text).substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (!item.empty()) items.push_back(std::move(item));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return items;
}

TimePoint timeQuery(const Request& request, const char* name, TimePoint fallback) {
  const auto value = request.query(name);
  if (!value || value->empty()) return fallback;
  const auto parsed = calendar::parseTimestamp(*value);
  if (!parsed) throw invalidField(std::string("Query parameter '") + name + "' must be a timestamp like 2025-03-01T09:00:00Z");
  return *parsed;
}

TimePoint timeField(const nlohmann::json& body, const char* field) {
  const auto text = requiredString(body, field);
  const auto parsed = calendar::parseTimestamp(text);
  if (!parsed) throw invalidField(std::string("Field '") + field + "' must be a timestamp like 2025-03-01T09:00:00Z");
  return *parsed;
}

std::string limitedText(const nlohmann::json& body, const char* field, std::size_t longest) {
  auto text = optionalString(body, field).value_or("");
  if (text.size() > longest) throw invalidField(std::string("Field '") + field + "' is too long");
  return text;
}

std::vector<std::string> attendeesField(const nlohmann::json& body) {
  std::vector<std::string> attendees;
  const auto found = body.find("attendees");
  if (found == body.end() || found->is_null()) return attendees;
  if (!found->is_array() || found->size() > 200) throw invalidField("Field 'attendees' must be a list of addresses");
  for (const auto& entry : *found) {
    // Calendar programs send plain addresses or {"email": …} records.
    const nlohmann::json* address = entry.is_object() && entry.contains("email") ? &entry["email"] : &entry;
    if (!address->is_string() || address->get<std::string>().size() > 320) {
      throw invalidField("Field 'attendees' must be a list of addresses");
    }
    const auto text = trimmed(address->get<std::string>());
    if (!text.empty()) attendees.push_back(text);
  }
  return attendees;
}

// Start before end, not empty, at most 30 days: the field named is the one to fix.
void checkTimes(const CalendarEvent& event) {
  if (event.end < event.start) throw invalidField("Field 'end' must be after 'start'");
  if (event.end == event.start) throw invalidField("Field 'end' must be after 'start': an event cannot be empty");
  if (event.end - event.start >= longestEvent) throw invalidField("Field 'end' must be less than 30 days after 'start'");
}

void readEventFields(const nlohmann::json& body, CalendarEvent& event, bool creating) {
  if (creating || hasField(body, "title")) {
    event.title = trimmed(creating ? requiredString(body, "title") : optionalString(body, "title").value_or(event.title));
    if (event.title.empty()) throw invalidField("Field 'title' must not be empty");
    if (event.title.size() > longestTitle) throw invalidField("Field 'title' is too long");
  }
  if (creating || hasField(body, "start")) event.start = timeField(body, "start");
  if (creating || hasField(body, "end")) event.end = timeField(body, "end");
  if (creating || hasField(body, "description")) event.description = limitedText(body, "description", longestText);
  if (creating || hasField(body, "location")) event.location = trimmed(limitedText(body, "location", longestTitle));
  if (creating || hasField(body, "attendees")) event.attendees = attendeesField(body);
  if (auto allDay = optionalBool(body, "all_day")) event.allDay = *allDay;
  checkTimes(event);
}

Reply handleList(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  calendar::EventRange range{timeQuery(request, "start", now - days(7)), timeQuery(request, "end", now + days(31)),
                             splitList(request.query("providers")), splitList(request.query("calendar_ids"))};
  if (range.end <= range.start) throw invalidField("Query parameter 'end' must be after 'start'");
  if (range.end - range.start > days(400)) throw invalidField("Query parameter 'end' must be within 400 days of 'start'");
  const auto events = context.database.read(
      [&](Connection& connection) { return CalendarStore::list(connection, request.identity(), range); });
  nlohmann::json list = nlohmann::json::array();
  for (const auto& event : events) list.push_back(calendar::toJson(event));
  return Reply::json(list);
}

Reply handleCreate(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  CalendarEvent event;
  readEventFields(body, event, true);
  const auto provider = optionalString(body, "provider").value_or("gmail");
  const auto calendarId = optionalString(body, "calendar_id").value_or("primary");
  const auto created = context.database.transaction([&](Connection& connection) {
    calendar::userZone(connection, request.identity().userId, optionalString(body, "time_zone"), "time_zone");
    const auto target = CalendarStore::resolveCalendar(connection, request.identity(), provider, calendarId);
    if (!target) {
      throw invalidField(calendarId == "primary" ? "Field 'calendar_id': no calendar is connected"
                                                 : "Field 'calendar_id' names no calendar of yours");
    }
    event.provider = target->provider;
    event.calendarId = target->id;
    return CalendarStore::insert(connection, request.identity(), event, context.clock());
  });
  return Reply::json(calendar::toJson(created), 201);
}

Reply handleUpdate(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  const auto updated = context.database.transaction([&](Connection& connection) {
    auto event = CalendarStore::find(connection, request.identity(), request.parameter("id"));
    if (!event) throw notFound(eventNotFound);
    calendar::userZone(connection, request.identity().userId, optionalString(body, "time_zone"), "time_zone");
    readEventFields(body, *event, false);
    if (const auto calendarId = optionalString(body, "calendar_id"); calendarId && *calendarId != event->calendarId) {
      const auto target = CalendarStore::resolveCalendar(connection, request.identity(),
                                                         optionalString(body, "provider").value_or(event->provider), *calendarId);
      if (!target) throw invalidField("Field 'calendar_id' names no calendar of yours");
      event->provider = target->provider;
      event->calendarId = target->id;
    }
    CalendarStore::update(connection, request.identity(), *event, context.clock());
    return *event;
  });
  return Reply::json(calendar::toJson(updated));
}

Reply handleDelete(ServiceContext& context, Request& request) {
  const bool removed = context.database.transaction(
      [&](Connection& connection) { return CalendarStore::remove(connection, request.identity(), request.parameter("id")); });
  if (!removed) throw notFound(eventNotFound);
  return Reply::noContent();
}

Reply handleConnected(ServiceContext& context, Request& request) {
  const auto calendars = context.database.read(
      [&](Connection& connection) { return CalendarStore::calendars(connection, request.identity()); });
  nlohmann::json list = nlohmann::json::array();
  for (const auto& calendar : calendars) {
    list.push_back({{"id", calendar.id},
                    {"name", calendar.email},
                    {"provider", calendar.provider},
                    {"isPrimary", calendar.isPrimary}});
  }
  return Reply::json(list);
}

Reply handleIntegrations(ServiceContext& context, Request& request) {
  const auto calendars = context.database.read(
      [&](Connection& connection) { return CalendarStore::calendars(connection, request.identity()); });
  nlohmann::json list = nlohmann::json::array();
  for (const auto& calendar : calendars) {
    const std::string kind = calendar.provider == "gmail" ? "Google Calendar" : "Outlook";
    list.push_back({{"id", calendar.id},
                    {"label", kind + " (" + calendar.email + ")"},
                    {"provider", calendar.provider},
                    {"email", calendar.email},
                    {"is_primary", calendar.isPrimary}});
  }
  return Reply::json(list);
}

std::int64_t countOf(Connection& connection, const std::string& sql, const Identity& identity,
                     std::initializer_list<std::string> more = {}) {
  auto row = connection.query(sql);
  row.bind(identity.tenantId).bind(identity.userId);
  for (const auto& value : more) row.bind(value);
  row.step();
  return row.integer(0);
}

Reply handleStats(ServiceContext& context, Request& request) {
  const auto& identity = request.identity();
  return Reply::json(context.database.read([&](Connection& connection) {
    const auto zone = calendar::rememberedZone(connection, identity.userId);
    const auto today = std::chrono::sys_days(zone.dateOf(context.clock()));
    const auto monday = today - days(std::chrono::weekday(today).iso_encoding() - 1);
    const auto weekStart = formatIsoTime(zone.startOf(CivilDate(monday)));
    const auto weekEnd = formatIsoTime(zone.startOf(CivilDate(monday + days(7))));
    return nlohmann::json{
        {"booking_links_count", countOf(connection, "SELECT COUNT(*) FROM booking_links WHERE tenant_id = ? AND user_id = ?", identity)},
        {"total_bookings",
         countOf(connection, "SELECT COUNT(*) FROM bookings WHERE tenant_id = ? AND user_id = ? AND status = 'confirmed'", identity)},
        {"bookings_this_week",
         countOf(connection,
                 "SELECT COUNT(*) FROM bookings WHERE tenant_id = ? AND user_id = ? AND status = 'confirmed' AND "
                 "scheduled_start >= ? AND scheduled_start < ?",
                 identity, {weekStart, weekEnd})}};
  }));
}

// Reasons shown under a proposed time (the UI shows the first).
const UiText freeDayReason{"Ingen andre møder den dag", "No other meetings that day", "Ingen andre møter den dagen",
                           "Inga andra möten den dagen", "Keine anderen Termine an diesem Tag"};
const UiText betweenReason{"Ledig tid med luft til dine andre møder", "Free, with room around your other meetings",
                           "Ledig tid med luft til dine andre møter", "Ledig tid med marginal till dina andra möten",
                           "Frei, mit Puffer zu Ihren anderen Terminen"};
const UiText morningReason{"Formiddag", "Morning", "Formiddag", "Förmiddag", "Vormittag"};
const UiText afternoonReason{"Eftermiddag", "Afternoon", "Ettermiddag", "Eftermiddag", "Nachmittag"};
const UiText soonReason{"Det første ledige tidspunkt", "The earliest free time", "Det første ledige tidspunktet",
                        "Den första lediga tiden", "Der früheste freie Termin"};

int integerField(const nlohmann::json& body, const char* field, int fallback, int minimum, int maximum) {
  const auto found = body.find(field);
  if (found == body.end() || found->is_null()) return fallback;
  if (!found->is_number_integer() || found->get<long long>() < minimum || found->get<long long>() > maximum) {
    throw invalidField(std::string("Field '") + field + "' must be a whole number from " + std::to_string(minimum) +
                       " to " + std::to_string(maximum));
  }
  return found->get<int>();
}

// "morning" (before noon) and "afternoon" (from noon); other words are ignored.
std::set<std::string> preferredTimes(const nlohmann::json& body) {
  std::set<std::string> preferred;
  const auto found = body.find("preferred_times");
  if (found == body.end() || found->is_null()) return preferred;
  if (!found->is_array()) throw invalidField("Field 'preferred_times' must be a list like [\"morning\"]");
  for (const auto& entry : *found) {
    if (!entry.is_string()) throw invalidField("Field 'preferred_times' must be a list like [\"morning\"]");
    preferred.insert(entry.get<std::string>());
  }
  return preferred;
}

Reply handleSuggestTimes(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  const int duration = integerField(body, "duration_minutes", 30, 5, 480);
  const auto count = static_cast<std::size_t>(integerField(body, "num_suggestions", 5, 1, 20));
  const int daysAhead = integerField(body, "days_ahead", 14, 1, 60);
  const auto preferred = preferredTimes(body);
  const auto given = optionalString(body, "time_zone");
  const auto language = request.language();
  const auto now = context.clock();

  return Reply::json(context.database.transaction([&](Connection& connection) {
    const auto zone = calendar::userZone(connection, request.identity().userId,
                                         given ? given : request.query("tz"), given ? "time_zone" : "tz");
    calendar::SlotRules rules;
    rules.length = minutes(duration);
    rules.buffer = minutes(15);
    rules.step = minutes(30);
    // Not within the next hour: nobody can prepare for a meeting that starts now.
    rules.notBefore = now + std::chrono::hours(1);
    rules.until = now + days(daysAhead);
    const auto busy = CalendarStore::busy(connection, request.identity(), now - days(1), rules.until + days(1));
    const auto all = calendar::freeSlots(zone, rules, busy, 2000);

    const auto noon = minutes(12 * 60);
    const auto wanted = [&](const calendar::Interval& slot) {
      if (preferred.empty()) return true;
      const bool morning = zone.timeOfDay(slot.start) < noon;
      return (morning && preferred.count("morning") > 0) || (!morning && preferred.count("afternoon") > 0);
    };
    const auto dayIsFree = [&](CivilDate date) {
      return std::none_of(busy.begin(), busy.end(), [&](const calendar::Interval& taken) {
        return zone.dateOf(taken.start) == date || zone.dateOf(taken.end - std::chrono::seconds(1)) == date;
      });
    };
    // Spread over days: at most one morning and one afternoon time per day, preferred ones first.
    std::vector<calendar::Interval> chosen;
    std::set<std::pair<int, bool>> taken;
    for (const bool strict : {true, false}) {
      for (const auto& slot : all) {
        if (chosen.size() >= count) break;
        if (strict && !wanted(slot)) continue;
        const auto day = static_cast<int>(std::chrono::sys_days(zone.dateOf(slot.start)).time_since_epoch().count());
        const bool morning = zone.timeOfDay(slot.start) < noon;
        if (!taken.insert({day, morning}).second) continue;
        chosen.push_back(slot);
      }
    }
    std::sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    nlohmann::json suggestions = nlohmann::json::array();
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      const auto& slot = chosen[i];
      nlohmann::json reasons = nlohmann::json::array();
      if (i == 0) reasons.push_back(textIn(soonReason, language));
      reasons.push_back(textIn(dayIsFree(zone.dateOf(slot.start)) ? freeDayReason : betweenReason, language));
      reasons.push_back(textIn(zone.timeOfDay(slot.start) < noon ? morningReason : afternoonReason, language));
      suggestions.push_back({{"start", formatIsoTime(slot.start)}, {"end", formatIsoTime(slot.end)}, {"reasons", reasons}});
    }
    return nlohmann::json{{"suggestions", suggestions}, {"time_zone", zone.name()}};
  }));
}

}  // namespace

void registerCalendarRoutes(Router& router, ServiceContext& context) {
  const auto bind = [&context](Reply (*handler)(ServiceContext&, Request&)) { return withContext(context, handler); };
  router.get("/calendar/events", bind(handleList));
  router.post("/calendar/events", bind(handleCreate));
  router.put("/calendar/events/{id}", bind(handleUpdate));
  router.httpDelete("/calendar/events/{id}", bind(handleDelete));
  router.get("/calendar/connected", bind(handleConnected));
  router.get("/calendar/integrations", bind(handleIntegrations));
  router.get("/calendar/stats", bind(handleStats));
  router.post("/calendar/suggest-times", bind(handleSuggestTimes));
}

}  // namespace norva
