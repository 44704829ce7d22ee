#pragma once

#include <QString>

namespace norva {

// Longer addresses are no link a person follows; handlers and logs are spared them.
inline constexpr qsizetype maxOpenableAddressLength = 8192;

// The system handler may be asked to open web, mail and phone addresses only;
// anything else (file:, custom schemes, programs) stays refused, as do control characters
// (a line break could start a second line in a handler's command) and oversized addresses.
bool isOpenableAddress(const QString& address);

// Addresses often carry sign-on state or tokens after "?" or "#": logs keep only
// what comes before, on one line and at most 256 characters.
QString addressForLog(const QString& address);

}  // namespace norva
