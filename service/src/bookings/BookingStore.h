#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calendar/FreeSlots.h"
#include "core/Clock.h"
#include "core/UserTimeZone.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

namespace norva::bookings {

struct BookingLink {
  std::string id;
  Identity owner;  // tenant and user the link books into
  std::string ownerName;
  std::string name;
  std::string slug;
  std::string description;
  int durationMinutes = 30;
  std::string location;
  std::optional<std::string> calendarIntegrationId;
  bool isActive = true;
  std::optional<std::string> language;  // "da", "en"; none: the visitor's browser decides
  std::string timeZone;                 // the owner's, for working hours
  std::string createdAt;
};

struct NewLink {
  std::string name;
  std::string slug;
  std::string description;
  int durationMinutes = 30;
  std::string location;
  std::optional<std::string> calendarIntegrationId;
  std::optional<std::string> language;
  bool isActive = true;
};

struct Guest {
  std::string name;
  std::string email;
  std::string note;
  std::string timeZone;
};

// "Lene Holm" → "lene-holm", "Ærø Å" → "aeroe-aa": lower-case a–z, 0–9 and single dashes.
std::string slugText(std::string_view text);

// How far ahead a link offers times, and the notice a booker must give.
inline constexpr auto bookingHorizon = std::chrono::days(21);
inline constexpr auto bookingNotice = std::chrono::hours(2);

class BookingStore {
 public:
  // The user's booking name (the path segment after "/book/"), made on first use from the
  // user's name plus a random suffix, so that addresses cannot be guessed from names.
  static std::string ownerName(Connection& connection, const Identity& identity);

  static BookingLink create(Connection& connection, const Identity& identity, const NewLink& link,
                            const std::string& timeZone, TimePoint now);
  static std::vector<BookingLink> list(Connection& connection, const Identity& identity);
  static std::optional<BookingLink> find(Connection& connection, const Identity& identity, const std::string& id);
  static bool remove(Connection& connection, const Identity& identity, const std::string& id);
  // An active link by its public address; none for unknown and inactive ones alike.
  static std::optional<BookingLink> findPublic(Connection& connection, const std::string& ownerName,
                                               const std::string& slug);

  // Bookings of one link, by start; `status` "all" or a status ("confirmed").
  static nlohmann::json bookings(Connection& connection, const BookingLink& link, const std::string& status);

  // The times the link offers from `now`, in the owner's working hours, clear of the owner's
  // calendar (every calendar, not just the link's).
  static std::vector<calendar::Interval> freeSlots(Connection& connection, const BookingLink& link, TimePoint now,
                                                   std::size_t limit);
  // Books `start` for the guest, with its calendar event, or answers none when the slot is not
  // (or no longer) free. Run inside a write transaction: the check and the insert are one step,
  // and the unique index on (owner, start) refuses a second booking of a slot in any case.
  static std::optional<std::string> book(Connection& connection, const BookingLink& link, TimePoint start,
                                         const Guest& guest, TimePoint now);
};

calendar::SlotRules slotRules(const BookingLink& link, TimePoint now);
nlohmann::json toJson(const BookingLink& link, const std::string& publicUrl);

}  // namespace norva::bookings
