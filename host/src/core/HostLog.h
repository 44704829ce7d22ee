#pragma once

#include <QLoggingCategory>
#include <QString>

namespace norva {

// The program's own messages: target "norva_desktop_lib", Info and above.
Q_DECLARE_LOGGING_CATEGORY(hostLog)

// Formats every message; our own go to stdout (and the log file once attached),
// other libraries' warnings go to stderr only. Safe from any thread.
void installLogHandler();

// The log file in the per-user log directory; called by the log module.
bool attachLogFile(const QString& path);

}  // namespace norva
