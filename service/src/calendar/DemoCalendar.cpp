/*
 * Fills a demo account's calendar inside one transaction. Invitations from stored mail are
 * imported on each call, relying on their source keys to avoid duplicates; the rest runs once per
 * user, guarded by a row in demo_calendars. Order matters: invitations go in first, then weekly
 * meetings, then one-off appointments, and a timed entry gives way to whatever is already there.
 * Booking links come last, when the calendar they are booked against is complete.
 */
#include "calendar/DemoCalendar.h"

#include <vector>

#include "bookings/BookingStore.h"
#include "calendar/CalendarStore.h"
#include "calendar/IcsEvents.h"
#include "calendar/UserZone.h"
#include "core/ServiceContext.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "db/Database.h"

namespace norva::calendar {

namespace {

using std::chrono::days;
using std::chrono::minutes;

// Start is counted in minutes from local midnight, so 13 * 60 is 13:00. The weekday uses ISO
// numbering to match iso_encoding in addMonth.
struct Weekly {
  unsigned weekday;  // 1 = Monday
  int startMinute;
  int lengthMinutes;
  const char* title;
  const char* location;
};

// The rhythm of a small web agency's week.
const std::vector<Weekly>& weeklyEvents() {
  static const std::vector<Weekly> list = {
      {1, 9 * 60, 30, "Ugestart med teamet", "Mødelokalet"},
      {2, 13 * 60, 120, "Fokustid: design og udvikling", ""},
      {3, 12 * 60, 60, "Frokost med Mikkel", "Café Norden"},
      {4, 15 * 60, 30, "Opfølgning på tilbud", ""},
      {5, 14 * 60, 45, "Fredagsstatus", "Microsoft Teams"},
  };
  return list;
}

struct OneOff {
  int daysFromToday;
  int startMinute;
  // For the fair below, 2 therefore means two days, not two minutes.
  int lengthMinutes;  // whole days for all-day events
  bool allDay;
  const char* title;
  const char* location;
};

const std::vector<OneOff>& oneOffEvents() {
  // An entry's position becomes part of its source key ("once-0", "once-1"), so reordering the
  // list changes which key belongs to which appointment.
  static const std::vector<OneOff> list = {
      {-12, 8 * 60, 60, false, "Tandlæge", "Tandlægerne i Valby"},
      {-9, 10 * 60, 90, false, "Workshop: ny kundeportal", "Mødelokalet"},
      {-5, 16 * 60, 60, false, "Regnskab med revisoren", "Revisorhuset, Vesterbrogade"},
      {-2, 11 * 60, 60, false, "Sparring med netværksgruppen", "Microsoft Teams"},
      {1, 11 * 60, 60, false, "Gennemgang af webshop-design", "Microsoft Teams"},
      {3, 8 * 60 + 30, 30, false, "Servicetjek af bilen", "Riis Auto, Køge"},
      {6, 0, 2, true, "Messe: Digital Handel i Bella Center", "Bella Center"},
      {10, 13 * 60, 60, false, "Sparring med netværksgruppen", "Microsoft Teams"},
      {15, 9 * 60 + 30, 120, false, "Kursus: tilgængelighed på nettet", "Digitaliseringshuset"},
      {19, 0, 1, true, "Fridag", ""},
  };
  return list;
}

// Looks across all the user's calendars and providers, including events added earlier in the same
// run. Back-to-back events don't clash.
bool clashes(Connection& connection, const Identity& identity, TimePoint start, TimePoint end) {
  return !CalendarStore::list(connection, identity, {start, end, {}, {}}).empty();
}

void importInvitations(Connection& connection, const Identity& identity, const ConnectedCalendar& calendar, TimePoint now) {
  auto files = connection.query(
      "SELECT a.content FROM email_attachments a JOIN emails e ON e.seq = a.email_seq "
      "WHERE e.tenant_id = ? AND e.user_id = ? AND a.content_type LIKE 'text/calendar%' ORDER BY e.received_at");
  files.bind(identity.tenantId).bind(identity.userId);
  // Invitations are collected before the first insert, so the mail query has been read to its end
  // before this connection starts writing.
  std::vector<IcsEvent> invitations;
  while (files.step()) {
    for (auto& event : readIcsEvents(files.text(0))) invitations.push_back(std::move(event));
  }
  for (const auto& invitation : invitations) {
    // Without a UID there is no key to recognise the event by, and it would be added again at each
    // start.
    if (invitation.uid.empty()) continue;
    CalendarEvent event;
    event.title = invitation.summary.empty() ? "Møde" : invitation.summary;
    event.start = invitation.start;
    event.end = invitation.end;
    event.location = invitation.location;
    event.attendees = invitation.attendees;
    event.provider = calendar.provider;
    event.calendarId = calendar.id;
    // The prefix keeps invitation keys apart from the "demo:" keys made in addMonth.
    event.sourceKey = "ics:" + invitation.uid;
    CalendarStore::insert(connection, identity, event, now);
  }
}

void addMonth(Connection& connection, const Identity& identity, const ConnectedCalendar& calendar,
              const UserTimeZone& zone, TimePoint now) {
  // Today is the date in the user's zone, which can differ from the UTC date around midnight.
  const auto today = std::chrono::sys_days(zone.dateOf(now));
  const auto add = [&](CivilDate date, int startMinute, int lengthMinutes, bool allDay, const char* title,
                       const char* location, const std::string& key) {
    CalendarEvent event;
    event.title = title;
    event.location = location;
    event.allDay = allDay;
    // All-day events run from local midnight to local midnight, with the end day excluded: two
    // days from the 6th end at the start of the 8th. Going through startOf keeps this right when a
    // day has 23 or 25 hours.
    event.start = allDay ? zone.startOf(date) : zone.at(date, minutes(startMinute));
    event.end = allDay ? zone.startOf(CivilDate(std::chrono::sys_days(date) + days(lengthMinutes)))
                       : event.start + minutes(lengthMinutes);
    // Only timed entries give way. An all-day entry may lie over meetings, as it would otherwise
    // be dropped for nearly any busy day.
    if (!allDay && clashes(connection, identity, event.start, event.end)) return;
    event.provider = calendar.provider;
    event.calendarId = calendar.id;
    event.sourceKey = "demo:" + key;
    CalendarStore::insert(connection, identity, event, now);
  };
  // Covers three weeks either side of today, 43 days with today included.
  for (int offset = -21; offset <= 21; ++offset) {
    const auto day = today + days(offset);
    const auto weekday = std::chrono::weekday(day).iso_encoding();
    for (const auto& weekly : weeklyEvents()) {
      if (weekly.weekday != weekday) continue;
      // The date in the key makes each week's occurrence a separate event; a shared key would let
      // insert keep just the first one.
      add(CivilDate(day), weekly.startMinute, weekly.lengthMinutes, false, weekly.title, weekly.location,
          formatCivilDate(CivilDate(day)) + "-" + std::to_string(weekly.weekday));
    }
  }
  for (std::size_t i = 0; i < oneOffEvents().size(); ++i) {
    const auto& item = oneOffEvents()[i];
    // A timed appointment that lands on a weekend moves forward to Monday. If today is Wednesday,
    // the one three days ahead falls on Saturday and ends up on Monday at 08:30. It may still be
    // dropped there if the time is taken.
    auto day = today + days(item.daysFromToday);
    // Appointments fall on working days.
    while (!item.allDay && std::chrono::weekday(day).iso_encoding() >= 6) day += days(1);
    add(CivilDate(day), item.startMinute, item.lengthMinutes, item.allDay, item.title, item.location,
        "once-" + std::to_string(i));
  }
}

// The links are created before anything is booked, since each booking needs the link that create
// returns.
void addBookingLinks(Connection& connection, const Identity& identity, const UserTimeZone& zone, TimePoint now) {
  bookings::NewLink intro;
  intro.name = "Uforpligtende introduktionsmøde";
  intro.slug = "intro";
  intro.description = "En kort snak om jeres behov for hjemmeside, webshop eller booking.";
  intro.durationMinutes = 30;
  intro.location = "Microsoft Teams";
  const auto introLink = bookings::BookingStore::create(connection, identity, intro, zone.name(), now);

  bookings::NewLink advice;
  advice.name = "Rådgivning om webshop";
  advice.slug = "raadgivning";
  advice.description = "En time med gennemgang af jeres shop, betaling og fragt.";
  advice.durationMinutes = 60;
  advice.location = "Kontoret, Vesterbrogade 12";
  const auto adviceLink = bookings::BookingStore::create(connection, identity, advice, zone.name(), now);

  const auto bookAt = [&](const bookings::BookingLink& link, std::size_t index, const bookings::Guest& guest) {
    // Asking for index + 1 slots is just enough to reach the wanted one: index 4 fetches five and
    // takes the fifth. With fewer free slots the booking is skipped without an error. Slots are
    // fetched again for each booking instead of being reused.
    const auto slots = bookings::BookingStore::freeSlots(connection, link, now, index + 1);
    if (slots.size() > index) bookings::BookingStore::book(connection, link, slots[index].start, guest, now);
  };
  bookAt(introLink, 4, {"Sofie Lund", "sofie@lundogdatter.dk", "Vi overvejer en ny hjemmeside til foråret.", zone.name()});
  bookAt(introLink, 14, {"Oliver Grant", "oliver@grantwellness.co.uk", "Booking system for our clinic.", "Europe/London"});
  bookAt(adviceLink, 9, {"Maja Dahl", "maja@yogadahl.dk", "", zone.name()});
}

}  // namespace

void ensureDemoCalendar(ServiceContext& context, const std::string& tenantId, const std::string& userId) {
  const Identity identity{tenantId, userId, ""};
  const auto now = context.clock();
  context.database.transaction([&](Connection& connection) {
    // With no mailbox connected there is nowhere to put events. Returning before the marker is
    // written leaves the first fill to a later start.
    const auto calendar = CalendarStore::resolveCalendar(connection, identity, "", "primary");
    if (!calendar) return;
    importInvitations(connection, identity, *calendar, now);
    // Checked after the import, so new invitations still arrive once the account has been filled.
    if (connection.query("SELECT 1 FROM demo_calendars WHERE user_id = ?").bind(userId).step()) return;
    const auto zone = rememberedZone(connection, userId);
    addMonth(connection, identity, *calendar, zone, now);
    addBookingLinks(connection, identity, zone, now);
    // Written in the same transaction as the events, so the marker and the filled calendar are
    // saved together or not at all.
    connection.query("INSERT INTO demo_calendars (user_id, filled_at) VALUES (?, ?)").bind(userId).bind(formatIsoTime(now)).run();
  });
}

}  // namespace norva::calendar
