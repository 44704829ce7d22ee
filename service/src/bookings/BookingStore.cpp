/*
 * Keeps booking links and the bookings made through them in the database, and works out which
 * times a link can offer. A link is created for a signed-in identity, then looked up by public
 * owner name and slug, and that lookup supplies the owner under whom slots and bookings are
 * handled. Offering times and booking one both go through slotRules, linkZone and the owner's busy
 * intervals, so the two apply the same limits. A booking writes its own row first, then a calendar
 * event, then ties the two together. The functions hold no state of their own; what they share
 * lives behind the connection passed in.
 */
#include "bookings/BookingStore.h"

#include "calendar/CalendarStore.h"
#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "http/HttpError.h"
#include "http/UrlEncoding.h"

namespace norva::bookings {

namespace {

// The order here is a contract with readLink, which reads by position: a column added in the
// middle shifts the indexes after it. The l and o prefixes mean a query using this list has to
// join booking_links as l and booking_owners as o.
constexpr const char* linkColumns =
    "l.id, l.tenant_id, l.user_id, o.name, l.name, l.slug, l.description, l.duration_minutes, l.location, "
    "l.calendar_integration_id, l.is_active, l.language, l.time_zone, l.created_at";

// Expects a row that step() has already reached. The third field of the owner identity is left
// empty because the query supplies just tenant and user.
BookingLink readLink(Query& row) {
  BookingLink link;
  link.id = row.text(0);
  link.owner = {row.text(1), row.text(2), ""};
  link.ownerName = row.text(3);
  link.name = row.text(4);
  link.slug = row.text(5);
  link.description = row.text(6);
  link.durationMinutes = static_cast<int>(row.integer(7));
  link.location = row.text(8);
  link.calendarIntegrationId = row.optionalText(9);
  link.isActive = row.boolean(10);
  link.language = row.optionalText(11);
  link.timeZone = row.text(12);
  link.createdAt = row.text(13);
  return link;
}

// Lower-case letters and digits of a random token: short, readable, hard to guess.
std::string randomSuffix(std::size_t length) {
  std::string suffix;
  // One token may hold too few characters that pass the filter, so tokens are drawn until the
  // length is reached. The size test inside stops in the middle of a token.
  while (suffix.size() < length) {
    for (const char c : randomToken(16)) {
      if (suffix.size() < length && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) suffix += c;
    }
  }
  return suffix;
}

bool slugTaken(Connection& connection, const std::string& userId, const std::string& slug) {
  // Looks at one user's links only, so two users may have the same slug. Inactive links count as
  // well, since is_active is not part of the test.
  return connection.query("SELECT 1 FROM booking_links WHERE user_id = ? AND slug = ?").bind(userId).bind(slug).step();
}

}  // namespace

std::string slugText(std::string_view text) {
  std::string slug;
  // Drops a dash at the start or after another dash, so "A & B" gives "a-b" although three
  // characters in a row turn into dashes.
  const auto add = [&](std::string_view part) {
    for (const char c : part) {
      if (c == '-') {
        if (!slug.empty() && slug.back() != '-') slug += '-';
      } else {
        slug += c;
      }
    }
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      slug += static_cast<char>(c);
    } else if (c >= 'A' && c <= 'Z') {
      slug += static_cast<char>(c - 'A' + 'a');
    } else {
      // The Danish letters keep a readable spelling; anything else becomes a dash.
      const auto rest = text.substr(i);
      // rfind with position 0 can match only at the very start, which makes it a prefix test that
      // does not search the rest of the text.
      const auto starts = [&](std::string_view a, std::string_view b) { return rest.rfind(a, 0) == 0 || rest.rfind(b, 0) == 0; };
      if (starts("æ", "Æ")) {
        // The letter takes two bytes in UTF-8: this skips one and the loop's own ++i the other.
        // Without it the second byte would add a stray dash.
        add("ae"), i += 1;
      } else if (starts("ø", "Ø")) {
        add("oe"), i += 1;
      } else if (starts("å", "Å")) {
        add("aa"), i += 1;
      } else {
        // Skip the continuation bytes of any other UTF-8 character.
        while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
        add("-");
      }
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  while (!slug.empty() && slug.front() == '-') slug.erase(slug.begin());
  // Only ASCII is left by now, so the cut cannot split a character. It can end just after a word,
  // leaving a dash last, which is why trailing dashes are trimmed once more.
  if (slug.size() > 48) slug.resize(48);
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug;
}

std::string BookingStore::ownerName(Connection& connection, const Identity& identity) {
  auto existing = connection.query("SELECT name FROM booking_owners WHERE user_id = ?");
  // A stored name wins, so a later change to the user's name leaves published addresses working.
  if (existing.bind(identity.userId).step()) return existing.text(0);
  auto user = connection.query("SELECT name FROM users WHERE id = ? AND tenant_id = ?");
  // The base is empty both when no such user is found and when the name yields no usable
  // characters; "booking" then takes its place. At most 24 characters, a dash and 6 random ones
  // make 31.
  std::string base = user.bind(identity.userId).bind(identity.tenantId).step() ? slugText(user.text(0)) : "";
  if (base.size() > 24) base.resize(24);
  if (base.empty()) base = "booking";
  for (;;) {
    const std::string name = base + "-" + randomSuffix(6);
    // Checked across all users, because findPublic identifies the owner by this name alone.
    if (connection.query("SELECT 1 FROM booking_owners WHERE name = ?").bind(name).step()) continue;
    connection.query("INSERT INTO booking_owners (user_id, tenant_id, name) VALUES (?, ?, ?)")
        .bind(identity.userId)
        .bind(identity.tenantId)
        .bind(name)
        .run();
    return name;
  }
}

BookingLink BookingStore::create(Connection& connection, const Identity& identity, const NewLink& fields,
                                 const std::string& timeZone, TimePoint now) {
  // Must come before the read at the end: find joins booking_owners, and a link whose owner has no
  // row there would not be returned.
  ownerName(connection, identity);  // the link's address needs it
  // The given slug is normalised here, so what is stored may differ from what was typed. Retries
  // start again from the field, so random tails do not pile up; the longest result is 48 + 1 + 4 =
  // 53 characters.
  auto slug = slugText(fields.slug);
  if (slug.empty()) throw invalidField("Field 'slug' must hold letters or digits");
  // A slug already in use gets a random tail rather than a refusal: the link is made either way.
  while (slugTaken(connection, identity.userId, slug)) slug = slugText(fields.slug) + "-" + randomSuffix(4);
  const auto id = newId();
  connection
      .query("INSERT INTO booking_links (id, tenant_id, user_id, name, slug, description, duration_minutes, location, "
             "calendar_integration_id, is_active, language, time_zone, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(fields.name)
      .bind(slug)
      .bind(fields.description)
      .bind(fields.durationMinutes)
      .bind(fields.location)
      .bind(fields.calendarIntegrationId)
      .bind(fields.isActive)
      .bind(fields.language)
      .bind(timeZone)
      .bind(formatIsoTime(now))
      .run();
  // Reading the row back fills in the owner name, which comes from the join. The dereference
  // relies on the insert above and on the owner row made at the start.
  return *find(connection, identity, id);
}

std::vector<BookingLink> BookingStore::list(Connection& connection, const Identity& identity) {
  auto rows = connection.query(std::string("SELECT ") + linkColumns +
                               " FROM booking_links l JOIN booking_owners o ON o.user_id = l.user_id "
                               "WHERE l.tenant_id = ? AND l.user_id = ? ORDER BY l.seq");
  rows.bind(identity.tenantId).bind(identity.userId);
  std::vector<BookingLink> links;
  while (rows.step()) links.push_back(readLink(rows));
  return links;
}

std::optional<BookingLink> BookingStore::find(Connection& connection, const Identity& identity, const std::string& id) {
  auto row = connection.query(std::string("SELECT ") + linkColumns +
                              " FROM booking_links l JOIN booking_owners o ON o.user_id = l.user_id "
                              "WHERE l.id = ? AND l.tenant_id = ? AND l.user_id = ?");
  // Tenant and user are part of the match, so another user's link id gives the same empty answer
  // as an unknown one.
  if (!row.bind(id).bind(identity.tenantId).bind(identity.userId).step()) return std::nullopt;
  return readLink(row);
}

bool BookingStore::remove(Connection& connection, const Identity& identity, const std::string& id) {
  connection.query("DELETE FROM booking_links WHERE id = ? AND tenant_id = ? AND user_id = ?")
      .bind(id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .run();
  // Reports on the delete just run, so no other statement may come between them. False means that
  // no link had this id for this user.
  return connection.changes() > 0;
}

std::optional<BookingLink> BookingStore::findPublic(Connection& connection, const std::string& ownerName,
                                                    const std::string& slug) {
  auto row = connection.query(std::string("SELECT ") + linkColumns +
                              " FROM booking_links l JOIN booking_owners o ON o.user_id = l.user_id "
                              "WHERE o.name = ? AND l.slug = ? AND l.is_active = 1");
  // No identity is involved here: the owner in the returned link comes from the row, and freeSlots
  // and book act on that owner.
  if (!row.bind(ownerName).bind(slug).step()) return std::nullopt;
  return readLink(row);
}

nlohmann::json BookingStore::bookings(Connection& connection, const BookingLink& link, const std::string& status) {
  auto rows = connection.query(
      "SELECT id, scheduled_start, scheduled_end, guest_name, guest_email, note, status, created_at FROM bookings "
      "WHERE link_id = ? AND user_id = ? AND (? = 'all' OR status = ?) ORDER BY scheduled_start, seq");
  // The status is bound twice, once for the 'all' test and once for the comparison. With "all" the
  // first half is true for each row; with "confirmed" only the second half can match, and an
  // unknown status gives an empty list.
  rows.bind(link.id).bind(link.owner.userId).bind(status).bind(status);
  // Starts as an explicit array so that a link without bookings gives [] and not null.
  nlohmann::json list = nlohmann::json::array();
  while (rows.step()) {
    list.push_back({{"id", rows.text(0)},
                    {"booking_link_id", link.id},
                    {"scheduled_start", rows.text(1)},
                    {"scheduled_end", rows.text(2)},
                    {"guest_name", rows.text(3)},
                    {"guest_email", rows.text(4)},
                    {"notes", rows.text(5)},
                    {"status", rows.text(6)},
                    {"created_at", rows.text(7)}});
  }
  return list;
}

calendar::SlotRules slotRules(const BookingLink& link, TimePoint now) {
  calendar::SlotRules rules;
  rules.length = std::chrono::minutes(link.durationMinutes);
  rules.buffer = std::chrono::minutes(10);
  // Lengths that are whole half hours start on a 30-minute step, others on 15: 60 and 90 minutes
  // use 30, while 45 and 20 use 15.
  rules.step = std::chrono::minutes(link.durationMinutes % 30 == 0 ? 30 : 15);
  rules.notBefore = now + bookingNotice;
  rules.until = now + bookingHorizon;
  return rules;
}

namespace {

UserTimeZone linkZone(const BookingLink& link) {
  // A stored zone name that cannot be resolved falls back to the default zone instead of failing.
  // The fallback is dereferenced unchecked, so its name has to be one that resolves.
  if (auto zone = UserTimeZone::named(link.timeZone)) return *zone;
  return *UserTimeZone::named(UserTimeZone::fallbackName());
}

}  // namespace

std::vector<calendar::Interval> BookingStore::freeSlots(Connection& connection, const BookingLink& link, TimePoint now,
                                                        std::size_t limit) {
  const auto rules = slotRules(link, now);
  // The range reaches a day past the rules at the far end and a day before now, which leaves room
  // for the buffer around slots at the edges. With now at 1 March 09:00, slots may lie between
  // 11:00 that day and 22 March 09:00, and busy times are read from 28 February 09:00 (in a 28-day
  // February) to 23 March 09:00.
  const auto busy = calendar::CalendarStore::busy(connection, link.owner, now - std::chrono::days(1),
                                                  rules.until + std::chrono::days(1));
  return calendar::freeSlots(linkZone(link), rules, busy, limit);
}

std::optional<std::string> BookingStore::book(Connection& connection, const BookingLink& link, TimePoint start,
                                              const Guest& guest, TimePoint now) {
  const auto rules = slotRules(link, now);
  // The end follows from the link's length, so the caller chooses only the start.
  const auto end = start + rules.length;
  const auto busy = calendar::CalendarStore::busy(connection, link.owner, start - std::chrono::days(1),
                                                  end + std::chrono::days(1));
  // The start is tested against the rules as of now, so a time that was offered earlier is refused
  // once it falls inside the notice period or has been taken.
  if (!calendar::isFreeSlot(linkZone(link), rules, busy, start)) return std::nullopt;

  const auto id = newId();
  try {
    // The row goes in before the calendar event, so a refused slot leaves no event behind. Status
    // is not listed and therefore takes the column's default.
    connection
        .query("INSERT INTO bookings (id, tenant_id, user_id, link_id, scheduled_start, scheduled_end, guest_name, "
               "guest_email, note, guest_time_zone, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(id)
        .bind(link.owner.tenantId)
        .bind(link.owner.userId)
        .bind(link.id)
        .bind(formatIsoTime(start))
        .bind(formatIsoTime(end))
        .bind(guest.name)
        .bind(guest.email)
        .bind(guest.note)
        .bind(guest.timeZone)
        .bind(formatIsoTime(now))
        .run();
  } catch (const DatabaseError& error) {
    // A clash on a unique index is reported like a slot that is not free; other database errors go
    // on to the caller.
    if (error.isUniqueViolation()) return std::nullopt;
    throw;
  }

  calendar::CalendarEvent event;
  event.title = link.name + " – " + guest.name;
  event.start = start;
  event.end = end;
  event.location = link.location;
  event.attendees = {guest.email};
  event.description = guest.note;
  // Built from the booking id, so the event can be traced back to its booking.
  event.sourceKey = "booking:" + id;
  const auto target = calendar::CalendarStore::resolveCalendar(connection, link.owner, "",
                                                               link.calendarIntegrationId.value_or("primary"));
  const auto fallback = calendar::CalendarStore::resolveCalendar(connection, link.owner, "", "primary");
  // The link's own calendar comes first, then the primary one. When neither resolves, the event is
  // stored under provider "norva" and calendar "primary", so the booking still goes through.
  const auto& calendar = target ? target : fallback;
  event.provider = calendar ? calendar->provider : "norva";
  event.calendarId = calendar ? calendar->id : "primary";
  const auto stored = calendar::CalendarStore::insert(connection, link.owner, event, now);
  // The event id exists only after the insert, so it is filled in afterwards. An exception between
  // the two writes relies on the surrounding transaction to undo the booking row.
  connection.query("UPDATE bookings SET event_id = ? WHERE id = ?").bind(stored.id).bind(id).run();
  return id;
}

nlohmann::json toJson(const BookingLink& link, const std::string& publicUrl) {
  // The public URL is joined with "/book/" as it stands, so it should come without a trailing
  // slash.
  nlohmann::json json{{"id", link.id},
                      {"name", link.name},
                      {"slug", link.slug},
                      {"duration_minutes", link.durationMinutes},
                      {"is_active", link.isActive},
                      {"booking_url", publicUrl + "/book/" + link.ownerName + "/" + link.slug},
                      {"created_at", link.createdAt}};
  // Optional values are left out when unset, so a reader should test for the key and not expect an
  // empty string or null.
  if (!link.description.empty()) json["description"] = link.description;
  if (!link.location.empty()) json["location"] = link.location;
  if (link.calendarIntegrationId) json["calendar_integration_id"] = *link.calendarIntegrationId;
  if (link.language) json["language"] = *link.language;
  return json;
}

}  // namespace norva::bookings
