#pragma once

#include <map>
#include <string>
#include <vector>

#include "calendar/FreeSlots.h"
#include "core/UserTimeZone.h"

namespace norva::bookings {

// What the public booking page shows: the link, the free times (in the visitor's zone) and, after
// a post, the typed values with what was wrong.
struct PageView {
  std::string language;  // "da" or "en"
  std::string actionPath;  // "/book/<owner>/<slug>", where the forms go
  std::string ownerName;   // the person's own name, for the heading
  std::string linkName;
  std::string description;
  std::string location;
  int durationMinutes = 30;
  std::string zoneName;  // the visitor's (a zone the database knows)
  bool zoneGiven = false;  // the visitor chose it (else the script may offer the browser's)
  std::vector<calendar::Interval> slots;
  // Values typed before, shown again after a refused post.
  std::string name;
  std::string email;
  std::string note;
  std::string chosenStart;  // "2025-03-01T09:00:00Z"
  // field ("name", "email", "note", "start") → what is wrong; "form" → a message for the whole form
  std::map<std::string, std::string> errors;
};

struct ConfirmationView {
  std::string language;
  std::string ownerName;
  std::string linkName;
  std::string location;
  std::string guestName;
  std::string guestEmail;
  calendar::Interval slot;
  std::string zoneName;
};

// A page and the nonce its one style and one script element carry (the policy names it).
struct BookingPage {
  std::string html;
  std::string nonce;
};

BookingPage bookingPage(const PageView& view);
BookingPage confirmationPage(const ConfirmationView& view);
BookingPage notFoundPage(const std::string& language);
BookingPage tooManyPage(const std::string& language);

// Texts of the page in `language`, for messages the routes choose.
struct BookingTexts {
  const char* language;
  const char* slotTaken;
  const char* nameMissing;
  const char* nameTooLong;
  const char* nameInvalid;
  const char* emailInvalid;
  const char* noteTooLong;
  const char* chooseTime;
};
const BookingTexts& bookingTexts(const std::string& language);

}  // namespace norva::bookings
