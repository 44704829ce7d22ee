/*
 * Reads the events out of a calendar file in one pass over its unfolded lines. BEGIN opens an
 * event, the property lines fill it, and END keeps it only if it has both times and ends after it
 * starts. Lines outside an event, and properties not handled here, are ignored.
 */
#include "calendar/IcsEvents.h"

#include <optional>

#include "calendar/CalendarTime.h"

namespace norva::calendar {

namespace {

// Folded lines (a line break followed by a space or tab) joined again.
std::vector<std::string> unfoldedLines(std::string_view file) {
  std::vector<std::string> lines;
  std::string current;
  std::size_t at = 0;
  // Includes the position at the very end, so a last line without a line break is handled like the
  // others.
  while (at <= file.size()) {
    auto end = file.find('\n', at);
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      // Only the one folding character is removed: "SUMMARY:Long ti" followed by " tle" gives
      // "SUMMARY:Long title".
      current.append(line.substr(1));
    } else {
      // A line is stored only when the next one starts, because it may still be continued. Blank
      // lines are dropped.
      if (!current.empty()) lines.push_back(current);
      current = std::string(line);
    }
    at = end + 1;
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

// "\\," → ",", "\\n" → line break.
std::string unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and is kept.
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      out += next == 'n' || next == 'N' ? '\n' : next;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The scheme is compared without regard to case, so "MAILTO:" works too. Other kinds of address
// give an empty string.
std::string mailtoAddress(std::string_view value) {
  const auto at = value.find(':');
  if (at == std::string_view::npos) return {};
  auto scheme = std::string(value.substr(0, at));
  for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return scheme == "mailto" ? std::string(value.substr(at + 1)) : std::string();
}

}  // namespace

std::vector<IcsEvent> readIcsEvents(std::string_view file) {
  std::vector<IcsEvent> events;
  std::optional<IcsEvent> open;
  bool startKnown = false, endKnown = false;
  for (const auto& line : unfoldedLines(file)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    // Both views point into `line`, so whatever is kept must be copied before the next round.
    const std::string_view head(line.data(), colon);
    const std::string_view value(line.data() + colon + 1, line.size() - colon - 1);
    // Cuts off parameters: "ATTENDEE;ROLE=CHAIR" is handled as ATTENDEE.
    const auto name = head.substr(0, head.find(';'));
    if (name == "BEGIN" && value == "VEVENT") {
      open = IcsEvent{};
      // The flags belong to the open event; left set, they would let an event without times
      // through.
      startKnown = endKnown = false;
    } else if (!open) {
      continue;
    } else if (name == "END" && value == "VEVENT") {
      if (startKnown && endKnown && open->end > open->start) events.push_back(std::move(*open));
      open.reset();
    } else if (name == "UID") {
      open->uid = std::string(value);
    } else if (name == "SUMMARY") {
      open->summary = unescaped(value);
    } else if (name == "LOCATION") {
      open->location = unescaped(value);
    } else if (name == "DTSTART" || name == "DTEND") {
      const auto time = parseIcsTimestamp(value);
      // An unreadable time leaves its flag unset, so the event is dropped at END.
      if (!time) continue;
      (name == "DTSTART" ? open->start : open->end) = *time;
      (name == "DTSTART" ? startKnown : endKnown) = true;
    } else if (name == "ATTENDEE" || name == "ORGANIZER") {
      // The organizer is listed with the attendees, and an address named in both roles appears
      // twice.
      if (auto address = mailtoAddress(value); !address.empty()) open->attendees.push_back(address);
    }
  }
  return events;
}

}  // namespace norva::calendar
