/*
 * Keeps calendar events as rows in the database and turns them into CalendarEvent values and back.
 * The reading queries share one column list and one row reader, so list, find and the duplicate
 * lookup in insert give the same shape, and busy is built on list. Times are stored as text
 * written by formatIsoTime and read back by parseTimestamp. Changing or deleting an event also
 * carries over to the confirmed booking that points at it. There is no state here: the work runs
 * on the connection passed in, so the caller decides which transaction it belongs to.
 */
#include "calendar/CalendarStore.h"

#include "calendar/CalendarTime.h"
#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "http/HttpError.h"

namespace norva::calendar {

namespace {

// readEvent picks these up by position, 0 for id through 10 for source_key, so a column added or
// moved here must be changed there too.
constexpr const char* eventColumns =
    "id, title, start_at, end_at, all_day, location, attendees, description, provider, calendar_id, source_key";

// Expects a row selected with eventColumns, already stepped to.
CalendarEvent readEvent(Query& row) {
  CalendarEvent event;
  event.id = row.text(0);
  event.title = row.text(1);
  // A stored time that can't be parsed becomes the epoch instead of failing the whole read.
  event.start = parseTimestamp(row.text(2)).value_or(TimePoint{});
  event.end = parseTimestamp(row.text(3)).value_or(TimePoint{});
  event.allDay = row.boolean(4);
  event.location = row.text(5);
  // Parsing without exceptions gives a discarded value for bad JSON, which is not an array, so the
  // event simply has no attendees. Entries that are not strings are skipped.
  const auto attendees = nlohmann::json::parse(row.text(6), nullptr, false);
  if (attendees.is_array()) {
    for (const auto& entry : attendees) {
      if (entry.is_string()) event.attendees.push_back(entry.get<std::string>());
    }
  }
  event.description = row.text(7);
  event.provider = row.text(8);
  event.calendarId = row.text(9);
  event.sourceKey = row.optionalText(10);
  return event;
}

// An empty filter lets everything through; otherwise the value must match an entry exactly.
bool listed(const std::vector<std::string>& filter, const std::string& value) {
  if (filter.empty()) return true;
  for (const auto& entry : filter) {
    if (entry == value) return true;
  }
  return false;
}

}  // namespace

std::vector<ConnectedCalendar> CalendarStore::calendars(Connection& connection, const Identity& identity) {
  // The order decides which calendar is primary: isPrimary is true only for the row that finds the
  // list still empty, which is the earliest connection. The id breaks ties, so the choice stays
  // the same between calls.
  auto rows = connection.query(
      "SELECT id, integration_type, email FROM integrations WHERE tenant_id = ? AND user_id = ? ORDER BY connected_at, id");
  rows.bind(identity.tenantId).bind(identity.userId);
  std::vector<ConnectedCalendar> list;
  while (rows.step()) list.push_back({rows.text(0), rows.text(1), rows.text(2), list.empty()});
  return list;
}

std::optional<ConnectedCalendar> CalendarStore::resolveCalendar(Connection& connection, const Identity& identity,
                                                                const std::string& provider,
                                                                const std::string& calendarId) {
  const auto all = calendars(connection, identity);
  if (all.empty()) return std::nullopt;
  // An explicit id must belong to this user. An unknown one gives none and does not fall back to
  // another calendar, so an event can't land somewhere the caller did not ask for.
  if (!calendarId.empty() && calendarId != "primary") {
    for (const auto& calendar : all) {
      if (calendar.id == calendarId) return calendar;
    }
    return std::nullopt;
  }
  // Reached for an empty id or "primary". The list is oldest first, so the first match is the
  // earliest connection of that provider.
  for (const auto& calendar : all) {
    if (calendar.provider == provider) return calendar;
  }
  return all.front();
}

// Overlap is tested with strict comparisons, so events that merely touch the range stay out: for
// 11:00 to 12:00, a 10:00 to 11:00 meeting is not listed, while one from 10:30 to 11:30 is. Events
// with equal starts come in seq order.
std::vector<CalendarEvent> CalendarStore::list(Connection& connection, const Identity& identity,
                                               const EventRange& range) {
  auto rows = connection.query(std::string("SELECT ") + eventColumns +
                               " FROM calendar_events WHERE tenant_id = ? AND user_id = ? AND start_at < ? AND "
                               "end_at > ? ORDER BY start_at, seq");
  // The range's end is bound before its start, because the query compares start_at first.
  rows.bind(identity.tenantId).bind(identity.userId).bind(formatIsoTime(range.end)).bind(formatIsoTime(range.start));
  std::vector<CalendarEvent> events;
  while (rows.step()) {
    auto event = readEvent(rows);
    // Provider and calendar filters are applied here and not in the SQL; both must accept the
    // event.
    if (listed(range.providers, event.provider) && listed(range.calendarIds, event.calendarId)) {
      events.push_back(std::move(event));
    }
  }
  return events;
}

std::optional<CalendarEvent> CalendarStore::find(Connection& connection, const Identity& identity,
                                                 const std::string& id) {
  // Tenant and user are part of the condition, so another user's event id gives the same answer as
  // an id that doesn't exist.
  auto row = connection.query(std::string("SELECT ") + eventColumns +
                              " FROM calendar_events WHERE id = ? AND tenant_id = ? AND user_id = ?");
  if (!row.bind(id).bind(identity.tenantId).bind(identity.userId).step()) return std::nullopt;
  return readEvent(row);
}

CalendarEvent CalendarStore::insert(Connection& connection, const Identity& identity, CalendarEvent event,
                                    TimePoint now) {
  // The stored event is returned untouched, even when the one passed in has other times or another
  // title. Callers must use the returned value and not assume theirs was saved. Events without a
  // source key skip this and are inserted each time.
  if (event.sourceKey) {
    auto existing = connection.query(std::string("SELECT ") + eventColumns +
                                     " FROM calendar_events WHERE user_id = ? AND source_key = ?");
    if (existing.bind(identity.userId).bind(*event.sourceKey).step()) return readEvent(existing);
  }
  // Replaces whatever id the caller filled in.
  event.id = newId();
  const auto stamp = formatIsoTime(now);
  connection
      .query("INSERT INTO calendar_events (id, tenant_id, user_id, provider, calendar_id, title, description, location, "
             "attendees, start_at, end_at, all_day, source_key, created_at, updated_at) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(event.id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(event.provider)
      .bind(event.calendarId)
      .bind(event.title)
      .bind(event.description)
      .bind(event.location)
      .bind(nlohmann::json(event.attendees).dump())
      .bind(formatIsoTime(event.start))
      .bind(formatIsoTime(event.end))
      .bind(event.allDay)
      .bind(event.sourceKey)
      .bind(stamp)
      .bind(stamp)
      .run();
  return event;
}

// Overwrites the editable columns from the event given, so callers pass a complete event and not
// just the changed fields. The source key and created_at are left alone, which keeps later imports
// recognising the event.
void CalendarStore::update(Connection& connection, const Identity& identity, const CalendarEvent& event,
                           TimePoint now) {
  connection
      .query("UPDATE calendar_events SET provider = ?, calendar_id = ?, title = ?, description = ?, location = ?, "
             "attendees = ?, start_at = ?, end_at = ?, all_day = ?, updated_at = ? WHERE id = ? AND tenant_id = ? AND "
             "user_id = ?")
      .bind(event.provider)
      .bind(event.calendarId)
      .bind(event.title)
      .bind(event.description)
      .bind(event.location)
      .bind(nlohmann::json(event.attendees).dump())
      .bind(formatIsoTime(event.start))
      .bind(formatIsoTime(event.end))
      .bind(event.allDay)
      .bind(formatIsoTime(now))
      .bind(event.id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .run();
  // A booked meeting moved in the calendar moves the booking with it; two bookings never share a start.
  try {
    connection
        .query("UPDATE bookings SET scheduled_start = ?, scheduled_end = ? WHERE event_id = ? AND user_id = ? AND "
               "status = 'confirmed'")
        .bind(formatIsoTime(event.start))
        .bind(formatIsoTime(event.end))
        .bind(event.id)
        .bind(identity.userId)
        .run();
  } catch (const DatabaseError& error) {
    // Only a clash of unique values becomes an HTTP conflict; other database errors pass through
    // unchanged. The event row has already been updated by now, so undoing that depends on the
    // caller's transaction.
    if (!error.isUniqueViolation()) throw;
    throw conflict("Another booked meeting starts at that time");
  }
}

bool CalendarStore::remove(Connection& connection, const Identity& identity, const std::string& id) {
  connection.query("DELETE FROM calendar_events WHERE id = ? AND tenant_id = ? AND user_id = ?")
      .bind(id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .run();
  // The count belongs to the latest statement, so it has to be read before the bookings update
  // runs. Nothing deleted means no booking is touched either.
  if (connection.changes() == 0) return false;
  connection.query("UPDATE bookings SET status = 'cancelled' WHERE event_id = ? AND user_id = ? AND status = 'confirmed'")
      .bind(id)
      .bind(identity.userId)
      .run();
  return true;
}

// Intervals come ordered by start but may overlap one another, and they are not cut to the range:
// an event that began before `from` keeps its own start.
std::vector<Interval> CalendarStore::busy(Connection& connection, const Identity& identity, TimePoint from,
                                          TimePoint to) {
  std::vector<Interval> intervals;
  for (const auto& event : list(connection, identity, {from, to, {}, {}})) {
    intervals.push_back({event.start, event.end});
  }
  return intervals;
}

nlohmann::json toJson(const CalendarEvent& event) {
  nlohmann::json json{{"id", event.id},
                      {"title", event.title},
                      {"start", formatIsoTime(event.start)},
                      {"end", formatIsoTime(event.end)},
                      {"allDay", event.allDay},
                      {"attendees", event.attendees},
                      {"provider", event.provider},
                      {"calendarId", event.calendarId}};
  // Location and description are left out when empty, so readers must treat them as optional. The
  // source key is not part of the output.
  if (!event.location.empty()) json["location"] = event.location;
  if (!event.description.empty()) json["description"] = event.description;
  return json;
}

}  // namespace norva::calendar
