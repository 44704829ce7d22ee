#include "bookings/BookingPage.h"


#include "core/Crypto.h"
#include "core/Time.h"
#include "oauth/ConsentPage.h"

namespace norva::bookings {

namespace {

using oauth::escapeHtml;

struct PageTexts {
  BookingTexts messages;
  const char* titleWith;  // "Book a time with {owner}"
  const char* minutes;
  const char* location;
  const char* timeZone;
  const char* changeZone;
  const char* zoneHint;
  const char* pickTime;
  const char* noTimes;
  const char* yourName;
  const char* yourEmail;
  const char* noteLabel;
  const char* noteHint;
  const char* submit;
  const char* confirmedHeading;
  const char* confirmedText;  // "{name}, your meeting with {owner} is booked."
  const char* when;
  const char* notFoundHeading;
  const char* notFoundText;
  const char* tooManyHeading;
  const char* tooManyText;
  const char* errorsHeading;
  const char* weekdays[7];  // Monday first
  const char* months[12];
};

const PageTexts danish{
    {"da", "Tiden er desværre lige blevet taget. Vælg en anden tid.", "Skriv dit navn.",
     "Navnet må højst være 100 tegn.", "Navnet indeholder tegn, der ikke kan bruges.", "Skriv en gyldig e-mailadresse.", "Beskeden må højst være 1000 tegn.",
     "Vælg en tid."},
    "Book tid med {owner}",
    "min.",
    "Sted",
    "Tidszone",
    "Skift",
    "Tiderne vises i denne tidszone, f.eks. Europe/Copenhagen.",
    "Vælg en tid",
    "Der er ingen ledige tider de kommende uger.",
    "Dit navn",
    "Din e-mail",
    "Besked (valgfri)",
    "Fortæl gerne kort, hvad mødet skal handle om.",
    "Book tid",
    "Tiden er booket",
    "{name}, dit møde med {owner} er booket.",
    "Tidspunkt",
    "Siden findes ikke",
    "Linket er forkert, eller det kan ikke længere bruges.",
    "For mange forsøg",
    "Vent et øjeblik, og prøv så igen.",
    "Noget skal rettes",
    {"mandag", "tirsdag", "onsdag", "torsdag", "fredag", "lørdag", "søndag"},
    {"januar", "februar", "marts", "april", "maj", "juni", "juli", "august", "september", "oktober", "november",
     "december"}};

const PageTexts english{
    {"en", "Sorry, that time was just taken. Please choose another time.", "Please enter your name.",
     "The name may be at most 100 characters.", "The name contains characters that cannot be used.",
     "Please enter a valid e-mail address.",
     "The message may be at most 1000 characters.", "Please choose a time."},
    "Book a time with {owner}",
    "min",
    "Location",
    "Time zone",
    "Change",
    "Times are shown in this time zone, e.g. Europe/London.",
    "Choose a time",
    "There are no free times in the coming weeks.",
    "Your name",
    "Your e-mail",
    "Message (optional)",
    "Feel free to say briefly what the meeting is about.",
    "Book time",
    "Your time is booked",
    "{name}, your meeting with {owner} is booked.",
    "Time",
    "Page not found",
    "The link is wrong, or it can no longer be used.",
    "Too many attempts",
    "Please wait a moment and try again.",
    "Please correct the following",
    {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
     "December"}};

const PageTexts& textsFor(const std::string& language) { return language == "en" ? english : danish; }

std::string replaced(std::string text, std::string_view placeholder, const std::string& value) {
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
  return text;
}

constexpr std::string_view style = R"css(
:root { color-scheme: light dark; --ink: #1d1d1f; --muted: #5f5f66; --surface: #ffffff; --page: #f5f5f7;
  --line: #e3e3e8; --accent: #4f46e5; --accent-soft: #eef2ff; --danger: #b42318; }
@media (prefers-color-scheme: dark) { :root { --ink: #e8e8e8; --muted: #a8a8b0; --surface: #252526; --page: #1e1e1e;
  --line: #3a3a3d; --accent: #818cf8; --accent-soft: #2e2b5a; --danger: #f97066; } }
* { box-sizing: border-box; }
body { margin: 0; background: var(--page); color: var(--ink); font: 15px/1.5 Inter, system-ui, sans-serif; }
main { max-width: 760px; margin: 32px auto; padding: 32px; background: var(--surface); border: 1px solid var(--line);
  border-radius: 16px; }
@media (max-width: 800px) { main { margin: 0; border-radius: 0; border-width: 0 0 1px; padding: 20px; } }
h1 { margin: 0 0 8px; font-size: 24px; line-height: 1.3; }
h2 { margin: 28px 0 12px; font-size: 17px; }
p { margin: 0 0 12px; }
.meta { color: var(--muted); margin: 0 0 16px; }
.muted, .hint { color: var(--muted); font-size: 13px; }
.alert { padding: 12px 14px; border: 1px solid var(--danger); border-radius: 8px; color: var(--danger); margin: 16px 0; }
.alert ul { margin: 4px 0 0; padding-left: 20px; }
.zone { display: flex; gap: 8px; align-items: end; flex-wrap: wrap; margin: 16px 0 0; }
.zone label { margin: 0; flex: 1 1 240px; }
fieldset { border: 0; margin: 0 0 16px; padding: 0; }
legend { font-weight: 600; padding: 0; margin-bottom: 8px; }
.day legend::first-letter { text-transform: uppercase; }
.times { display: flex; flex-wrap: wrap; gap: 8px; }
.time { position: relative; }
.time input { position: absolute; opacity: 0; width: 1px; height: 1px; }
.time label { display: inline-block; margin: 0; min-width: 76px; padding: 8px 12px; text-align: center; font-weight: 500;
  border: 1px solid var(--line); border-radius: 8px; cursor: pointer; }
.time input:checked + label { background: var(--accent); border-color: var(--accent); color: #fff; }
.time label:hover { border-color: var(--accent); }
.time input:focus-visible + label { outline: 2px solid var(--accent); outline-offset: 2px; }
label { display: block; margin-top: 14px; font-weight: 600; font-size: 14px; }
input[type=text], input[type=email], textarea { display: block; width: 100%; margin-top: 4px; padding: 9px 11px;
  font: inherit; font-weight: 400; color: inherit; background: var(--page); border: 1px solid var(--line); border-radius: 8px; }
textarea { min-height: 90px; resize: vertical; }
[aria-invalid=true] { border-color: var(--danger); }
.field-error { color: var(--danger); font-size: 13px; margin: 4px 0 0; font-weight: 400; }
button { margin-top: 20px; padding: 10px 18px; font: inherit; font-weight: 600; border-radius: 8px; cursor: pointer;
  border: 1px solid var(--accent); background: var(--accent); color: #fff; }
button.secondary { margin-top: 0; background: transparent; color: inherit; border-color: var(--line); }
input:focus-visible, textarea:focus-visible, button:focus-visible { outline: 2px solid var(--accent); outline-offset: 2px; }
.done dt { color: var(--muted); font-size: 13px; margin-top: 12px; }
.done dd { margin: 0; font-weight: 600; }
.brand { margin: 24px 0 0; color: var(--muted); font-size: 12px; text-align: center; }
)css";

// Without a zone in the address, offer the browser's own: the page reloads once with it.
constexpr std::string_view zoneScript = R"js(
(function () {
  var form = document.getElementById('zone-form');
  if (!form || form.getAttribute('data-given') === '1') return;
  var zone;
  try { zone = Intl.DateTimeFormat().resolvedOptions().timeZone; } catch (e) { return; }
  if (!zone || zone === form.elements.tz.value) return;
  var address = new URL(window.location.href);
  address.searchParams.set('tz', zone);
  window.location.replace(address.toString());
})();
)js";

std::string document(const std::string& language, const std::string& title, const std::string& body,
                     const std::string& nonce, bool withScript) {
  std::string html = "<!doctype html>\n<html lang=\"" + language +
                     "\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                     "<meta name=\"robots\" content=\"noindex\">\n<title>" +
                     escapeHtml(title) + "</title>\n<style nonce=\"" + nonce + "\">" + std::string(style) +
                     "</style>\n</head>\n<body>\n<main>\n" + body + "<p class=\"brand\">Norva AI</p>\n</main>\n";
  if (withScript) html += "<script nonce=\"" + nonce + "\">" + std::string(zoneScript) + "</script>\n";
  return html + "</body>\n</html>\n";
}

std::string twoDigits(long long value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string clockText(const UserTimeZone& zone, TimePoint instant) {
  const auto minutes = zone.timeOfDay(instant).count();
  return twoDigits(minutes / 60) + ":" + twoDigits(minutes % 60);
}

// "tirsdag 16. december 2025" / "Tuesday 16 December 2025"
std::string dayText(const PageTexts& texts, CivilDate date, bool withYear) {
  const auto weekday = std::chrono::weekday(std::chrono::sys_days(date)).iso_encoding() - 1;
  const auto day = std::to_string(static_cast<unsigned>(date.day()));
  const std::string month = texts.months[static_cast<unsigned>(date.month()) - 1];
  std::string text = std::string(texts.weekdays[weekday]) + " " +
                     (texts.messages.language == std::string("da") ? day + ". " + month : day + " " + month);
  if (withYear) text += " " + std::to_string(static_cast<int>(date.year()));
  return text;
}

std::string fieldError(const PageView& view, const std::string& field) {
  const auto found = view.errors.find(field);
  if (found == view.errors.end()) return {};
  return "<p class=\"field-error\" id=\"" + field + "-error\">" + escapeHtml(found->second) + "</p>\n";
}

std::string invalidAttributes(const PageView& view, const std::string& field) {
  return view.errors.count(field) > 0 ? " aria-invalid=\"true\" aria-describedby=\"" + field + "-error\"" : "";
}

std::string durationText(const PageTexts& texts, int minutes) { return std::to_string(minutes) + " " + texts.minutes; }

std::string slotList(const PageView& view, const PageTexts& texts, const UserTimeZone& zone) {
  if (view.slots.empty()) return "<p>" + escapeHtml(texts.noTimes) + "</p>\n";
  std::string html = "<fieldset>\n<legend><h2>" + escapeHtml(texts.pickTime) + "</h2></legend>\n" + fieldError(view, "start");
  std::optional<CivilDate> open;
  std::size_t index = 0;
  for (const auto& slot : view.slots) {
    const auto date = zone.dateOf(slot.start);
    if (open != date) {
      if (open) html += "</div>\n</fieldset>\n";
      html += "<fieldset class=\"day\">\n<legend>" + escapeHtml(dayText(texts, date, false)) + "</legend>\n<div class=\"times\">\n";
      open = date;
    }
    const auto value = formatIsoTime(slot.start);
    const auto id = "slot-" + std::to_string(index++);
    html += "<div class=\"time\"><input type=\"radio\" name=\"start\" id=\"" + id + "\" value=\"" + value + "\"" +
            (value == view.chosenStart ? " checked" : "") + (index == 1 ? " required" : "") + "><label for=\"" + id +
            "\">" + clockText(zone, slot.start) + "</label></div>\n";
  }
  return html + "</div>\n</fieldset>\n</fieldset>\n";
}

}  // namespace

const BookingTexts& bookingTexts(const std::string& language) { return textsFor(language).messages; }

BookingPage bookingPage(const PageView& view) {
  const auto& texts = textsFor(view.language);
  const auto zone = UserTimeZone::named(view.zoneName).value_or(*UserTimeZone::named(UserTimeZone::fallbackName()));
  const std::string nonce = randomToken(16);
  const auto title = replaced(texts.titleWith, "{owner}", view.ownerName);

  std::string body = "<h1>" + escapeHtml(view.linkName) + "</h1>\n<p class=\"meta\">" + escapeHtml(title) + " · " +
                     escapeHtml(durationText(texts, view.durationMinutes));
  if (!view.location.empty()) body += " · " + escapeHtml(texts.location) + ": " + escapeHtml(view.location);
  body += "</p>\n";
  if (!view.description.empty()) body += "<p>" + escapeHtml(view.description) + "</p>\n";

  if (!view.errors.empty()) {
    body += "<div class=\"alert\" role=\"alert\"><strong>" + escapeHtml(texts.errorsHeading) + "</strong>\n<ul>\n";
    for (const auto& [field, message] : view.errors) body += "<li>" + escapeHtml(message) + "</li>\n";
    body += "</ul></div>\n";
  }

  body += "<form class=\"zone\" id=\"zone-form\" method=\"get\" action=\"" + escapeHtml(view.actionPath) +
          "\" data-given=\"" + (view.zoneGiven ? "1" : "0") + "\">\n<label>" + escapeHtml(texts.timeZone) +
          "\n<input type=\"text\" name=\"tz\" value=\"" + escapeHtml(zone.name()) +
          "\" maxlength=\"64\" autocomplete=\"off\" spellcheck=\"false\" aria-describedby=\"zone-hint\"></label>\n"
          "<button type=\"submit\" class=\"secondary\">" + escapeHtml(texts.changeZone) + "</button>\n</form>\n"
          "<p class=\"hint\" id=\"zone-hint\">" + escapeHtml(texts.zoneHint) + "</p>\n";

  body += "<form method=\"post\" action=\"" + escapeHtml(view.actionPath) + "\">\n"
          "<input type=\"hidden\" name=\"tz\" value=\"" + escapeHtml(zone.name()) + "\">\n" +
          slotList(view, texts, zone);
  if (!view.slots.empty()) {
    body += "<label for=\"name\">" + escapeHtml(texts.yourName) + "</label>\n<input type=\"text\" id=\"name\" name=\"name\" "
            "maxlength=\"100\" required autocomplete=\"name\" value=\"" + escapeHtml(view.name) + "\"" +
            invalidAttributes(view, "name") + ">\n" + fieldError(view, "name") +
            "<label for=\"email\">" + escapeHtml(texts.yourEmail) + "</label>\n<input type=\"email\" id=\"email\" "
            "name=\"email\" maxlength=\"254\" required autocomplete=\"email\" value=\"" + escapeHtml(view.email) + "\"" +
            invalidAttributes(view, "email") + ">\n" + fieldError(view, "email") +
            "<label for=\"note\">" + escapeHtml(texts.noteLabel) + "</label>\n<textarea id=\"note\" name=\"note\" "
            "maxlength=\"1000\" aria-describedby=\"note-hint\"" + invalidAttributes(view, "note") + ">" +
            escapeHtml(view.note) + "</textarea>\n<p class=\"hint\" id=\"note-hint\">" + escapeHtml(texts.noteHint) +
            "</p>\n" + fieldError(view, "note") + "<button type=\"submit\">" + escapeHtml(texts.submit) + "</button>\n";
  }
  body += "</form>\n";
  return {document(view.language, view.linkName + " – " + title, body, nonce, true), nonce};
}

BookingPage confirmationPage(const ConfirmationView& view) {
  const auto& texts = textsFor(view.language);
  const auto zone = UserTimeZone::named(view.zoneName).value_or(*UserTimeZone::named(UserTimeZone::fallbackName()));
  const std::string nonce = randomToken(16);
  const auto sentence = replaced(replaced(texts.confirmedText, "{name}", view.guestName), "{owner}", view.ownerName);
  std::string body = "<h1>" + escapeHtml(texts.confirmedHeading) + "</h1>\n<p role=\"status\">" + escapeHtml(sentence) +
                     "</p>\n<dl class=\"done\">\n<dt>" + escapeHtml(view.linkName) + "</dt>\n<dd>" +
                     escapeHtml(dayText(texts, zone.dateOf(view.slot.start), true)) + ", " +
                     clockText(zone, view.slot.start) + "–" + clockText(zone, view.slot.end) + " (" +
                     escapeHtml(zone.name()) + ")</dd>\n";
  if (!view.location.empty()) body += "<dt>" + escapeHtml(texts.location) + "</dt>\n<dd>" + escapeHtml(view.location) + "</dd>\n";
  body += "<dt>" + escapeHtml(texts.yourEmail) + "</dt>\n<dd>" + escapeHtml(view.guestEmail) + "</dd>\n</dl>\n";
  return {document(view.language, texts.confirmedHeading, body, nonce, false), nonce};
}

BookingPage notFoundPage(const std::string& language) {
  const auto& texts = textsFor(language);
  const std::string nonce = randomToken(16);
  return {document(texts.messages.language, texts.notFoundHeading,
                   "<h1>" + escapeHtml(texts.notFoundHeading) + "</h1>\n<p>" + escapeHtml(texts.notFoundText) + "</p>\n",
                   nonce, false),
          nonce};
}

BookingPage tooManyPage(const std::string& language) {
  const auto& texts = textsFor(language);
  const std::string nonce = randomToken(16);
  return {document(texts.messages.language, texts.tooManyHeading,
                   "<h1>" + escapeHtml(texts.tooManyHeading) + "</h1>\n<p>" + escapeHtml(texts.tooManyText) + "</p>\n",
                   nonce, false),
          nonce};
}

}  // namespace norva::bookings
