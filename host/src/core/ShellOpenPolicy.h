#pragma once

#include <QString>

namespace norva {

// The system handler may be asked to open web, mail and phone addresses only;
// anything else (file:, custom schemes, programs) stays refused.
bool isOpenableAddress(const QString& address);

// Addresses often carry sign-on state or tokens after "?" or "#": logs keep only
// what comes before.
QString addressForLog(const QString& address);

}  // namespace norva
