#pragma once

#include <string>
#include <vector>

#include "demo/mailbox_clock.h"
#include "demo/mailbox_generator.h"

// Small but real files for the demo mail: a one-page PDF, a CSV sheet, a calendar invitation, a
// text note. Each opens in the program the user would open it with.
namespace norva::demo::mailbox {

DemoAttachment pdfAttachment(const std::string& filename, const std::string& title,
                             const std::vector<std::string>& lines);
DemoAttachment csvAttachment(const std::string& filename,
                             const std::vector<std::vector<std::string>>& rows);
DemoAttachment textAttachment(const std::string& filename, const std::string& text);
DemoAttachment calendarInvite(const std::string& uid, const std::string& summary, TimePoint start,
                              int durationMinutes, const MailAddress& organiser,
                              const MailAddress& attendee, const std::string& location);

}  // namespace norva::demo::mailbox
