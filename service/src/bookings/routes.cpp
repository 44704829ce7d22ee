/*
 * Serves the booking endpoints: it checks request fields, calls the stores inside a database read
 * or transaction, and shapes the result as JSON or HTML. The signed-in handlers take the user from
 * request.identity(), while the public page finds its link by owner and slug. The public handlers
 * share one PublicPages object, whose rate limit counts form posts per client address. A post
 * passes the origin check, the link lookup, the rate limit and the field checks before it tries to
 * book, and a refused form is shown again with its errors and the times then free.
 */
#include "bookings/routes.h"

#include <memory>
#include <tuple>

#include "auth/EmailAddress.h"
#include "bookings/BookingPage.h"
#include "bookings/BookingStore.h"
#include "bookings/SuggestedBookings.h"
#include "calendar/CalendarStore.h"
#include "calendar/CalendarTime.h"
#include "calendar/UserZone.h"
#include "core/RateLimit.h"
#include "core/ServiceContext.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "http/Cors.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"
#include "oauth/ConsentTexts.h"

namespace norva {

namespace {

using bookings::BookingLink;
using bookings::BookingStore;

const char* const linkNotFound = "Booking link not found";
// Name, address, a short note, the chosen time and the zone: a few hundred bytes at most.
constexpr std::size_t maximumBookingFormBytes = 8 * 1024;
// The limit handed to freeSlots for one page.
constexpr std::size_t shownSlots = 400;
// Booking-page posts (bookings and refused tries alike) one client address may make per window.
constexpr int bookingPostsPerWindow = 10;
// Together with the count above, this gives one address ten posts per ten minutes.
constexpr auto bookingWindow = std::chrono::minutes(10);

// ---- The signed-in side: links and their bookings --------------------------------------------

int durationField(const nlohmann::json& body) {
  // Absent and null both mean 30 minutes. The limits are inclusive, so 5 and 480 pass, while 45.0
  // and "45" are refused because neither is a JSON integer.
  const auto found = body.find("duration_minutes");
  if (found == body.end() || found->is_null()) return 30;
  if (!found->is_number_integer() || found->get<long long>() < 5 || found->get<long long>() > 480) {
    throw invalidField("Field 'duration_minutes' must be a whole number of minutes from 5 to 480");
  }
  // Narrowing to int loses nothing, as the range was tested on the wider type first.
  return found->get<int>();
}

Reply handleListLinks(ServiceContext& context, Request& request) {
  const auto links = context.database.read(
      [&](Connection& connection) { return BookingStore::list(connection, request.identity()); });
  nlohmann::json list = nlohmann::json::array();
  for (const auto& link : links) list.push_back(bookings::toJson(link, context.settings.publicUrl));
  return Reply::json(list);
}

// Fields that need no database are checked before the transaction opens; the calendar and the zone
// are checked inside it. Length limits count bytes, so "ø" in UTF-8 uses two.
Reply handleCreateLink(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  bookings::NewLink fields;
  // Trimmed before the empty test, so a name of spaces alone is refused.
  fields.name = trimmed(requiredString(body, "name"));
  if (fields.name.empty()) throw invalidField("Field 'name' must not be empty");
  if (fields.name.size() > 200) throw invalidField("Field 'name' is too long");
  // Passed on as typed, without trimming; only its length is checked here.
  fields.slug = requiredString(body, "slug");
  if (fields.slug.size() > 200) throw invalidField("Field 'slug' is too long");
  fields.description = trimmed(optionalString(body, "description").value_or(""));
  if (fields.description.size() > 5000) throw invalidField("Field 'description' is too long");
  fields.durationMinutes = durationField(body);
  fields.location = trimmed(optionalString(body, "location").value_or(""));
  if (fields.location.size() > 500) throw invalidField("Field 'location' is too long");
  // An absent or empty language leaves the field unset. A link without a language is shown in the
  // one the visitor's browser asks for.
  if (auto language = optionalString(body, "language"); language && !language->empty()) {
    if (*language != "da" && *language != "en") throw invalidField("Field 'language' must be da or en");
    fields.language = *language;
  }
  fields.isActive = optionalBool(body, "is_active").value_or(true);
  const auto calendarId = optionalString(body, "calendar_integration_id");
  const auto link = context.database.transaction([&](Connection& connection) {
    // An empty id counts as none. A given one is looked up under the caller's identity, so it has
    // to be a calendar that user can reach.
    if (calendarId && !calendarId->empty()) {
      if (!calendar::CalendarStore::resolveCalendar(connection, request.identity(), "", *calendarId)) {
        throw invalidField("Field 'calendar_integration_id' names no calendar of yours");
      }
      fields.calendarIntegrationId = *calendarId;
    }
    // The zone's name is stored with the link and later serves visitors who give no zone of their
    // own.
    const auto zone = calendar::userZone(connection, request.identity().userId, optionalString(body, "time_zone"),
                                         "time_zone");
    return BookingStore::create(connection, request.identity(), fields, zone.name(), context.clock());
  });
  return Reply::json(bookings::toJson(link, context.settings.publicUrl), 201);
}

Reply handleDeleteLink(ServiceContext& context, Request& request) {
  const bool removed = context.database.transaction(
      [&](Connection& connection) { return BookingStore::remove(connection, request.identity(), request.parameter("id")); });
  // The caller's identity goes into the removal, and a removal that finds nothing becomes a 404.
  if (!removed) throw notFound(linkNotFound);
  return Reply::noContent();
}

Reply handleLinkBookings(ServiceContext& context, Request& request) {
  // Leaving the parameter out is the same as "all"; an empty or unknown value is refused.
  const auto status = request.query("status").value_or("all");
  if (status != "all" && status != "confirmed" && status != "cancelled") {
    throw invalidField("Query parameter 'status' must be confirmed, cancelled or all");
  }
  return Reply::json(context.database.read([&](Connection& connection) {
    // The link is looked up under the caller's identity first, because the bookings call after it
    // gets only the link and no user.
    const auto link = BookingStore::find(connection, request.identity(), request.parameter("id"));
    if (!link) throw notFound(linkNotFound);
    return BookingStore::bookings(connection, *link, status);
  }));
}

// ---- Meetings proposed from mail -----------------------------------------------------------

Reply handleSuggestedBookings(ServiceContext& context, Request& request) {
  // A transaction even though this is a GET: the first request for a message writes its
  // suggestions and the marker.
  return Reply::json(context.database.transaction([&](Connection& connection) {
    const auto zone = calendar::rememberedZone(connection, request.identity().userId);
    const auto found = bookings::suggestedBookings(connection, request.identity(), request.parameter("emailId"), zone,
                                                   context.clock());
    // Only a missing message is a 404; one without proposals answers with an empty list.
    if (!found) throw notFound("Email not found");
    return nlohmann::json{{"suggested_bookings", *found}};
  }));
}

Reply handleAcceptSuggestion(ServiceContext& context, Request& request) {
  // Storing the event and marking the suggestion accepted belong in one transaction, so that
  // neither is kept without the other.
  return Reply::json(context.database.transaction([&](Connection& connection) {
    const auto event = bookings::acceptSuggestedBooking(connection, request.identity(), request.parameter("id"), context.clock());
    return nlohmann::json{{"success", true}, {"event", calendar::toJson(event)}};
  }));
}

Reply handleRejectSuggestion(ServiceContext& context, Request& request) {
  // Covers both the check that the suggestion is open and the status change, so no other decision
  // comes between them.
  context.database.transaction([&](Connection& connection) {
    bookings::rejectSuggestedBooking(connection, request.identity(), request.parameter("id"));
  });
  return Reply::json({{"success", true}});
}

// ---- The public page ---------------------------------------------------------------------------

struct PublicPages {
  PublicPages(ServiceContext& serviceContext, int postsPerWindow, std::chrono::seconds window)
      : context(serviceContext), posts(postsPerWindow, window) {}

  // Kept by reference, so the context must outlive the routes that hold this object.
  ServiceContext& context;
  // State that lasts between requests: one counter for all links, not one per link.
  RateLimit posts;
};

// Every page of the public side goes out through here, so that each gets the same headers.
Reply pageReply(const bookings::BookingPage& page, int status) {
  Reply reply = Reply::html(page.html, status);
  // The nonce must be the one written into this page's HTML, or the browser blocks its inline
  // style and script. With default-src 'none', images, fonts and fetches stay blocked until a
  // directive allows them.
  reply.header("Content-Security-Policy", "default-src 'none'; style-src 'nonce-" + page.nonce + "'; script-src 'nonce-" +
                                              page.nonce + "'; form-action 'self'; frame-ancestors 'none'; base-uri 'none'")
      .header("X-Frame-Options", "DENY")
      .header("X-Content-Type-Options", "nosniff")
      .header("Referrer-Policy", "same-origin")
      .header("Cache-Control", "no-store");
  return reply;
}

std::string browserLanguage(const Request& request) {
  // A missing Accept-Language header is treated like an empty one.
  return oauth::pageLanguage(request.header("Accept-Language").value_or(""));
}

std::string pageLanguageFor(const BookingLink& link, const Request& request) {
  // A language set on the link wins over the browser's.
  return link.language.value_or(browserLanguage(request));
}

// An unknown owner, an unknown slug and an address without a slug all get this page, so a visitor
// cannot tell which part was wrong.
Reply notFoundReply(const Request& request) { return pageReply(bookings::notFoundPage(browserLanguage(request)), 404); }

std::string ownerDisplayName(Connection& connection, const BookingLink& link) {
  auto row = connection.query("SELECT name FROM users WHERE id = ?");
  // Falls back to the owner name used in the page's address when the user row is gone.
  return row.bind(link.owner.userId).step() ? row.text(0) : link.ownerName;
}

// The visitor's zone: the one given (query or form), else the link owner's.
std::pair<std::string, bool> visitorZone(const std::string& given, const BookingLink& link) {
  // The second value tells whether a zone was given, not whether it was known: an empty string
  // gives the owner's zone and false, an unknown name gives the owner's zone and true.
  if (!given.empty()) {
    if (const auto zone = UserTimeZone::named(given)) return {zone->name(), true};
  }
  // The link's stored zone is tested as well, and the fallback name is used when it is not
  // recognised.
  return {UserTimeZone::named(link.timeZone) ? link.timeZone : UserTimeZone::fallbackName(), !given.empty()};
}

// Fills what a first visit needs. After a refused post, handleBook adds the typed values and the
// errors on top.
bookings::PageView pageView(Connection& connection, const BookingLink& link, const Request& request,
                            const std::string& zoneGiven, TimePoint now) {
  bookings::PageView view;
  view.language = pageLanguageFor(link, request);
  // The form posts to this path, so it has to match the /book/{owner}/{slug} route registered
  // below.
  view.actionPath = "/book/" + link.ownerName + "/" + link.slug;
  view.ownerName = ownerDisplayName(connection, link);
  view.linkName = link.name;
  view.description = link.description;
  view.location = link.location;
  view.durationMinutes = link.durationMinutes;
  std::tie(view.zoneName, view.zoneGiven) = visitorZone(zoneGiven, link);
  // Worked out anew for each view, so a page shown after a lost slot reflects the bookings made by
  // then.
  view.slots = BookingStore::freeSlots(connection, link, now, shownSlots);
  return view;
}

Reply handleShowPage(PublicPages& pages, Request& request) {
  auto& context = pages.context;
  // The link and its free times are read in the same database read, so they belong together.
  return context.database.read([&](Connection& connection) {
    const auto link = BookingStore::findPublic(connection, request.parameter("owner"), request.parameter("slug"));
    if (!link) return notFoundReply(request);
    return pageReply(bookings::bookingPage(pageView(connection, *link, request, request.query("tz").value_or(""),
                                                    context.clock())),
                     200);
  });
}

bool hasControlCharacters(std::string_view text, bool allowLineBreaks) {
  for (const char c : text) {
    // Without the cast, UTF-8 bytes could be negative where char is signed and count as below
    // 0x20. "ø" is 0xC3 0xB8, that is 195 and 184, and passes.
    const auto byte = static_cast<unsigned char>(c);
    // Line breaks and tabs are accepted only where the caller allows them, which is the note
    // field.
    if (allowLineBreaks && (c == '\n' || c == '\r' || c == '\t')) continue;
    if (byte < 0x20 || byte == 0x7f) return true;
  }
  return false;
}

// Answers 200 for a booking, 404 for an unknown link, 409 for a slot already taken, 422 for field
// errors and 429 for too many posts; a foreign origin is thrown as forbidden.
Reply handleBook(PublicPages& pages, Request& request) {
  auto& context = pages.context;
  // A form posted from any other site is refused; browsers always send Origin with a POST.
  if (const auto origin = request.header("Origin"); origin && *origin != originOf(context.settings.publicUrl)) {
    throw forbidden("This origin is not allowed");
  }
  // One reading of the clock serves the rate limit, the booking and the page shown again, so they
  // agree on what is past.
  const auto now = context.clock();
  const auto link = context.database.read([&](Connection& connection) {
    return BookingStore::findPublic(connection, request.parameter("owner"), request.parameter("slug"));
  });
  if (!link) return notFoundReply(request);
  // Taken before the fields are checked, so invalid forms count too, while posts to unknown links
  // do not. Zero means go on; a positive value is the wait sent in Retry-After.
  if (const auto wait = pages.posts.take(request.clientAddress(), now); wait > 0) {
    return pageReply(bookings::tooManyPage(pageLanguageFor(*link, request)), 429).header("Retry-After", std::to_string(wait));
  }

  const auto& texts = bookings::bookingTexts(pageLanguageFor(*link, request));
  std::map<std::string, std::string> errors;
  const auto name = trimmed(request.formField("name"));
  const auto email = normalizeEmail(request.formField("email"));
  const auto note = trimmed(request.formField("note"));
  const auto chosen = request.formField("start");
  // The chain reports one problem per field, but the fields are checked independently, so one
  // reply can show errors for several. The limit is in bytes: 100 allows 50 letters like "ø".
  if (name.empty()) errors["name"] = texts.nameMissing;
  else if (name.size() > 100) errors["name"] = texts.nameTooLong;
  else if (hasControlCharacters(name, false)) errors["name"] = texts.nameInvalid;
  if (email.size() > 254 || !isValidEmail(email) || hasControlCharacters(email, false)) errors["email"] = texts.emailInvalid;
  if (note.size() > 1000 || hasControlCharacters(note, true)) errors["note"] = texts.noteTooLong;
  // An empty field does not parse either, so choosing no time gives the same error as an
  // unreadable one.
  const auto start = calendar::parseTimestamp(chosen);
  if (!start) errors["start"] = texts.chooseTime;

  const auto zone = visitorZone(request.formField("tz"), *link).first;
  // Stays 422 for field errors and becomes 409 only when the booking itself is refused.
  int status = 422;
  if (errors.empty()) {
    // With no errors, start is known to hold a value, so it can be dereferenced. A false result is
    // treated as the slot having been taken since the page was shown.
    const auto booked = context.database.transaction([&](Connection& connection) {
      return BookingStore::book(connection, *link, *start, {name, email, note, zone}, now);
    });
    if (booked) {
      bookings::ConfirmationView done;
      done.language = pageLanguageFor(*link, request);
      done.ownerName = context.database.read([&](Connection& connection) { return ownerDisplayName(connection, *link); });
      done.linkName = link->name;
      done.location = link->location;
      done.guestName = name;
      done.guestEmail = email;
      // The end follows from the link's duration: a 10:00 start with 30 minutes ends at 10:30.
      done.slot = {*start, *start + std::chrono::minutes(link->durationMinutes)};
      done.zoneName = zone;
      return pageReply(bookings::confirmationPage(done), 200);
    }
    errors["start"] = texts.slotTaken;
    status = 409;
  }
  // Shown again with what was typed and the times free now.
  return context.database.read([&](Connection& connection) {
    // Runs after the refused booking, so the list is fresh. The resolved zone is passed on, which
    // keeps the times in the zone used for the attempt.
    auto view = pageView(connection, *link, request, zone, now);
    view.zoneGiven = true;
    view.name = name;
    // The address goes back as typed, not in the normalized form used for checking and booking.
    view.email = request.formField("email");
    view.note = note;
    // A taken slot must not come back selected; after a field error the choice is kept.
    view.chosenStart = status == 409 ? "" : chosen;
    view.errors = errors;
    return pageReply(bookings::bookingPage(view), status);
  });
}

}  // namespace

void registerBookingRoutes(Router& router, ServiceContext& context) {
  // The context is captured by reference and has to outlive the router.
  const auto bind = [&context](Reply (*handler)(ServiceContext&, Request&)) { return withContext(context, handler); };
  router.get("/booking-links", bind(handleListLinks));
  router.post("/booking-links", bind(handleCreateLink));
  router.httpDelete("/booking-links/{id}", bind(handleDeleteLink));
  router.get("/booking-links/{id}/bookings", bind(handleLinkBookings));
  router.get("/emails/{emailId}/suggested-bookings", bind(handleSuggestedBookings));
  router.post("/bookings/{id}/accept", bind(handleAcceptSuggestion));
  router.post("/bookings/{id}/reject", bind(handleRejectSuggestion));

  // The lambdas copy the shared pointer, so the object, and with it the rate limit's counts, lives
  // as long as the routes do.
  auto pages = std::make_shared<PublicPages>(context, bookingPostsPerWindow, bookingWindow);
  const RouteOptions page{.access = Access::open};
  router.get("/book/{owner}/{slug}", [pages](Request& request) { return handleShowPage(*pages, request); }, page);
  // The size limit applies to the whole form body and comes before the field limits in handleBook.
  router.post("/book/{owner}/{slug}", [pages](Request& request) { return handleBook(*pages, request); },
              {.access = Access::open, .body = BodyKind::form, .maxBodyBytes = maximumBookingFormBytes});
  // An address without a slug gets the same not-found page as a wrong one. The POST route below
  // does likewise and takes no turn from the rate limit.
  router.get("/book/{owner}", [](Request& request) { return notFoundReply(request); }, page);
  router.post("/book/{owner}", [](Request& request) { return notFoundReply(request); },
              {.access = Access::open, .body = BodyKind::form, .maxBodyBytes = maximumBookingFormBytes});
}

}  // namespace norva
