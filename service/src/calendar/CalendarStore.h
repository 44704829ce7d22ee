#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calendar/FreeSlots.h"
#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

namespace norva::calendar {

struct CalendarEvent {
  std::string id;
  std::string title;
  TimePoint start;
  TimePoint end;
  bool allDay = false;
  std::string location;
  std::vector<std::string> attendees;
  std::string description;
  std::string provider;
  std::string calendarId;
  std::optional<std::string> sourceKey;  // invitation UID, booking or proposal it came from
};

// One calendar per connected mailbox: the connection's id is the calendar's id.
struct ConnectedCalendar {
  std::string id;
  std::string provider;
  std::string email;
  bool isPrimary = false;
};

struct EventRange {
  TimePoint start;
  TimePoint end;
  std::vector<std::string> providers;    // empty: all
  std::vector<std::string> calendarIds;  // empty: all
};

// The user's calendar events; every call is scoped to the identity's tenant and user.
class CalendarStore {
 public:
  static std::vector<ConnectedCalendar> calendars(Connection& connection, const Identity& identity);
  // The calendar a new event goes to: `calendarId` when it is one of the user's ("primary" is the
  // first connection of `provider`, else the first at all); none when nothing is connected.
  static std::optional<ConnectedCalendar> resolveCalendar(Connection& connection, const Identity& identity,
                                                          const std::string& provider, const std::string& calendarId);

  // Events overlapping the range, by start.
  static std::vector<CalendarEvent> list(Connection& connection, const Identity& identity, const EventRange& range);
  static std::optional<CalendarEvent> find(Connection& connection, const Identity& identity, const std::string& id);
  // Stores a new event (its id is made here); an event with the same source key is kept as it
  // is and answered instead, so importing an invitation twice makes one event.
  static CalendarEvent insert(Connection& connection, const Identity& identity, CalendarEvent event, TimePoint now);
  static void update(Connection& connection, const Identity& identity, const CalendarEvent& event, TimePoint now);
  // False when the user has no such event. A booked meeting that is deleted frees its slot.
  static bool remove(Connection& connection, const Identity& identity, const std::string& id);

  // Busy time between the two instants (all events, all calendars) for free-slot searches.
  static std::vector<Interval> busy(Connection& connection, const Identity& identity, TimePoint from, TimePoint to);
};

nlohmann::json toJson(const CalendarEvent& event);

}  // namespace norva::calendar
