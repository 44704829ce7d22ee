/*
 * Turns a received message into meeting suggestions stored as rows, then moves a row from open to
 * accepted or rejected. The first request for a message extracts its proposals and leaves a marker
 * in booking_extractions; later requests find the marker and only read booking_suggestions.
 * Accepting builds a calendar event from the stored row, while rejecting changes only the status,
 * and both first check that the row is the caller's and still open. No transaction is opened here,
 * so the caller has to wrap each call in one for its statements to succeed or fail together.
 */
#include "bookings/SuggestedBookings.h"

#include <algorithm>
#include <vector>

#include "assistant/meeting_times.h"
#include "assistant/reply_parts.h"
#include "calendar/CalendarTime.h"
#include "calendar/IcsEvents.h"
#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "http/HttpError.h"

namespace norva::bookings {

namespace {

using std::chrono::minutes;

const char* const suggestionNotFound = "Suggested booking not found";

// A proposal before it gets an id and a row. Attendees are lower-cased and leave out the user's
// own addresses.
struct Proposal {
  std::string title;
  TimePoint start;
  TimePoint end;
  std::string location;
  std::vector<std::string> attendees;
};

// Lists, offers, alerts, fraud and the user's own mail propose no meetings to the user.
bool mayProposeMeetings(const std::string& category, const std::string& direction) {
  // Any value but exactly "incoming" is refused before the category is looked at, an empty one
  // included.
  if (direction != "incoming") return false;
  // This is a list of exclusions, so an unknown or empty category may still propose meetings.
  for (const char* hidden : {"newsletter", "marketing", "notification", "spam", "phishing", "sent"}) {
    if (category == hidden) return false;
  }
  return true;
}

// "Re: SV: Invitation: Statusmøde" → "Statusmøde".
std::string meetingTitle(std::string subject, const std::string& sender, const std::string& language) {
  subject = assistant::stripSubjectPrefixes(subject);
  // Repeats until a full pass removes nothing, so stacked prefixes go in any order: "Einladung:
  // Invitation: Demo" becomes "Invitation: Demo" in the first pass and "Demo" in the second.
  for (bool again = true; again;) {
    again = false;
    for (const char* prefix : {"invitation:", "invitasjon:", "inbjudan:", "einladung:"}) {
      // Lowers only A to Z, which keeps the byte length. A subject shorter than the prefix gives a
      // shorter piece and cannot match.
      const std::string lower = [&] {
        std::string text = subject.substr(0, std::string(prefix).size());
        for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return text;
      }();
      if (lower == prefix) {
        // The cut is made in the original subject, so the rest of the title keeps its capitals.
        subject = subject.substr(lower.size());
        while (!subject.empty() && subject.front() == ' ') subject.erase(subject.begin());
        again = true;
      }
    }
  }
  if (!subject.empty()) return subject;
  // Reached when nothing but prefixes was there: "Invitation:" from Anna becomes "Møde med Anna"
  // for "da" and "Meeting with Anna" for any other language.
  return (language == "da" ? "Møde med " : "Meeting with ") + sender;
}

std::vector<std::string> addressesIn(const std::string& json) {
  std::vector<std::string> addresses;
  // With exceptions turned off, broken JSON gives a discarded value, which is no array, so the
  // result is an empty list.
  const auto list = nlohmann::json::parse(json, nullptr, false);
  if (!list.is_array()) return addresses;
  for (const auto& entry : list) {
    // Both shapes are read, objects with an "email" string and plain strings; other entries are
    // skipped.
    if (entry.is_object() && entry.contains("email") && entry["email"].is_string()) {
      addresses.push_back(entry["email"].get<std::string>());
    } else if (entry.is_string()) {
      addresses.push_back(entry.get<std::string>());
    }
  }
  return addresses;
}

// Makes addresses comparable without regard to case. Bytes outside A to Z stay as they are.
std::string lowerText(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

std::vector<Proposal> proposalsOf(Connection& connection, const Identity& identity, std::int64_t seq,
                                  const UserTimeZone& zone) {
  auto email = connection.query(
      "SELECT subject, body_text, received_at, from_name, from_email, to_json, cc_json, language FROM emails WHERE seq = ?");
  // The step result is not looked at, so seq must name an existing message. The row stays current
  // to the end of the function, because recipients and language are read from it further down.
  email.bind(seq).step();
  const auto subject = email.text(0);
  // Times in a quoted earlier message were proposed then, not now.
  const auto body = assistant::stripQuotedText(email.text(1));
  const auto receivedAt = calendar::parseTimestamp(email.text(2)).value_or(TimePoint{});
  const auto sender = email.text(3).empty() ? email.text(4) : email.text(3);

  // The user's own addresses: the account's and each connected mailbox's.
  std::vector<std::string> ownAddresses;
  // ?1 appears twice but is bound once, and UNION drops an address that both tables hold.
  auto own = connection.query(
      "SELECT email FROM users WHERE id = ?1 UNION SELECT email FROM integrations WHERE user_id = ?1");
  own.bind(identity.userId);
  while (own.step()) ownAddresses.push_back(lowerText(own.text(0)));
  const auto isOwn = [&](const std::string& lower) {
    return std::find(ownAddresses.begin(), ownAddresses.end(), lower) != ownAddresses.end();
  };
  // Filled in the order sender, To, Cc, keeping the first occurrence. Mail from Anna to the user
  // and Bo with Anna in Cc gives Anna, Bo.
  std::vector<std::string> attendees;
  const auto addAttendee = [&](const std::string& address) {
    const auto lower = lowerText(address);
    if (lower.empty() || isOwn(lower)) return;
    for (const auto& known : attendees) {
      if (known == lower) return;
    }
    attendees.push_back(lower);
  };
  addAttendee(email.text(4));
  for (const auto& address : addressesIn(email.text(5))) addAttendee(address);
  for (const auto& address : addressesIn(email.text(6))) addAttendee(address);

  std::vector<Proposal> proposals;
  // An invitation says exactly when; the text is read only without one.
  auto files = connection.query(
      "SELECT content FROM email_attachments WHERE email_seq = ? AND content_type LIKE 'text/calendar%' ORDER BY position");
  files.bind(seq);
  while (files.step()) {
    for (const auto& event : calendar::readIcsEvents(files.text(0))) {
      // Each event starts from its own copy of the mail's people, so guests of one event do not
      // end up in the next.
      auto people = attendees;
      for (const auto& address : event.attendees) {
        const auto lower = lowerText(address);
        if (!isOwn(lower) && std::find(people.begin(), people.end(), lower) == people.end()) people.push_back(lower);
      }
      // The event's own summary wins over the subject. Unlike times found in text, these are
      // neither compared with the time of receipt nor limited in number.
      proposals.push_back({event.summary.empty() ? meetingTitle(subject, sender, email.text(7)) : event.summary,
                           event.start, event.end, event.location, people});
    }
  }
  if (!proposals.empty()) return proposals;

  // One length and one place apply to all times in the text. With no length found, a 10:00 start
  // ends at 11:00.
  const auto length = assistant::findMeetingLength(body).value_or(minutes(60));
  const auto place = assistant::findMeetingPlace(body);
  // The reference day is the day of receipt in the user's zone, not today, so opening an old
  // message late does not shift its dates.
  for (const auto& time : assistant::findProposedTimes(body, zone.dateOf(receivedAt))) {
    const auto start = zone.at(time.date, time.timeOfDay);
    // Drops times not after receipt: in a mail received at 14:00, 14:00 that day is skipped and
    // 14:30 is kept.
    if (start <= receivedAt) continue;
    proposals.push_back({meetingTitle(subject, sender, email.text(7)), start, start + length, place, attendees});
    // Only kept times count towards the five, since skipped ones never reach this line.
    if (proposals.size() == 5) break;
  }
  return proposals;
}

void extractOnce(Connection& connection, const Identity& identity, const std::string& emailId, std::int64_t seq,
                 const std::string& category, const std::string& direction, const UserTimeZone& zone, TimePoint now) {
  // The marker alone decides. A message that gave no proposals is not read again, even if its
  // category changes later.
  if (connection.query("SELECT 1 FROM booking_extractions WHERE email_id = ?").bind(emailId).step()) return;
  const auto stamp = formatIsoTime(now);
  if (mayProposeMeetings(category, direction)) {
    for (const auto& proposal : proposalsOf(connection, identity, seq, zone)) {
      // No status is set here, while the readers look for 'open', so the table has to supply that
      // value.
      connection
          .query("INSERT INTO booking_suggestions (id, tenant_id, user_id, email_id, title, start_at, end_at, location, "
                 "attendees, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
          .bind(newId())
          .bind(identity.tenantId)
          .bind(identity.userId)
          .bind(emailId)
          .bind(proposal.title)
          .bind(formatIsoTime(proposal.start))
          .bind(formatIsoTime(proposal.end))
          .bind(proposal.location)
          .bind(nlohmann::json(proposal.attendees).dump())
          .bind(stamp)
          .run();
    }
  }
  // Written last and also when nothing was proposed. If an insert throws first, the message stays
  // unmarked and a later request tries again.
  connection.query("INSERT INTO booking_extractions (email_id, extracted_at) VALUES (?, ?)").bind(emailId).bind(stamp).run();
}

// Reads columns by position, so both SELECTs that feed it must keep the order id, title, start_at,
// end_at, location, attendees, email_id.
nlohmann::json suggestionJson(Query& row) {
  auto attendees = nlohmann::json::parse(row.text(5), nullptr, false);
  nlohmann::json json{{"id", row.text(0)},
                      {"title", row.text(1)},
                      {"start_time", row.text(2)},
                      {"end_time", row.text(3)},
                      {"attendees", attendees.is_array() ? attendees : nlohmann::json::array()},
                      {"email_id", row.text(6)}};
  // An empty location is left out of the JSON instead of being sent as an empty string.
  if (!row.text(4).empty()) json["location"] = row.text(4);
  return json;
}

}  // namespace

// No value means the message is not the user's, while an empty array means it has no open
// proposals.
std::optional<nlohmann::json> suggestedBookings(Connection& connection, const Identity& identity,
                                                const std::string& emailId, const UserTimeZone& zone, TimePoint now) {
  auto email = connection.query("SELECT seq, category, direction FROM emails WHERE id = ? AND tenant_id = ? AND user_id = ?");
  if (!email.bind(emailId).bind(identity.tenantId).bind(identity.userId).step()) return std::nullopt;
  const auto seq = email.integer(0);
  const auto category = email.text(1);
  const auto direction = email.text(2);
  // Must come after the ownership check and before the SELECT, which would otherwise miss the rows
  // added on the first request.
  extractOnce(connection, identity, emailId, seq, category, direction, zone, now);
  auto rows = connection.query(
      "SELECT id, title, start_at, end_at, location, attendees, email_id FROM booking_suggestions WHERE email_id = ? AND "
      "user_id = ? AND status = 'open' ORDER BY start_at, seq");
  rows.bind(emailId).bind(identity.userId);
  nlohmann::json list = nlohmann::json::array();
  while (rows.step()) list.push_back(suggestionJson(rows));
  return list;
}

namespace {

// The open suggestion's row, or the refusal that fits.
void requireOpen(Connection& connection, const Identity& identity, const std::string& id) {
  auto row = connection.query("SELECT status FROM booking_suggestions WHERE id = ? AND tenant_id = ? AND user_id = ?");
  // An unknown id and another user's id get the same answer, so the reply does not tell which ids
  // exist.
  if (!row.bind(id).bind(identity.tenantId).bind(identity.userId).step()) throw notFound(suggestionNotFound);
  if (row.text(0) != "open") throw conflict("This suggestion has already been handled");
}

}  // namespace

calendar::CalendarEvent acceptSuggestedBooking(Connection& connection, const Identity& identity, const std::string& id,
                                               TimePoint now) {
  requireOpen(connection, identity, id);
  auto row = connection.query(
      "SELECT id, title, start_at, end_at, location, attendees, email_id FROM booking_suggestions WHERE id = ?");
  // The id alone is enough here, because requireOpen has just checked tenant and user.
  row.bind(id).step();
  const auto json = suggestionJson(row);
  calendar::CalendarEvent event;
  event.title = json["title"].get<std::string>();
  // The stored text is parsed back into a time; one that cannot be parsed becomes now.
  event.start = calendar::parseTimestamp(json["start_time"].get<std::string>()).value_or(now);
  event.end = calendar::parseTimestamp(json["end_time"].get<std::string>()).value_or(now);
  event.location = json.value("location", "");
  for (const auto& address : json["attendees"]) {
    if (address.is_string()) event.attendees.push_back(address.get<std::string>());
  }
  // Ties the event to its suggestion: id "abc" gives "suggestion:abc".
  event.sourceKey = "suggestion:" + id;
  // When no calendar is resolved, the event takes the fixed provider and calendar id below.
  const auto calendar = calendar::CalendarStore::resolveCalendar(connection, identity, "", "primary");
  event.provider = calendar ? calendar->provider : "norva";
  event.calendarId = calendar ? calendar->id : "primary";
  const auto stored = calendar::CalendarStore::insert(connection, identity, event, now);
  // Follows the insert because event_id needs the id of the stored event.
  connection.query("UPDATE booking_suggestions SET status = 'accepted', event_id = ? WHERE id = ?").bind(stored.id).bind(id).run();
  return stored;
}

void rejectSuggestedBooking(Connection& connection, const Identity& identity, const std::string& id) {
  // Makes a second rejection, or one after acceptance, a conflict, and lets the UPDATE go by id
  // alone.
  requireOpen(connection, identity, id);
  connection.query("UPDATE booking_suggestions SET status = 'rejected' WHERE id = ?").bind(id).run();
}

}  // namespace norva::bookings
