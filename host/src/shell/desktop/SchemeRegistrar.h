#pragma once

#include <QString>

#include <optional>

namespace norva {

// Makes this executable the current user's handler of `scheme` addresses; answers the error
// text on failure. Runs at every start so a moved program is found again.
std::optional<QString> registerUrlScheme(const QString& scheme, const QString& applicationId,
                                         const QString& productName, const QString& executablePath);

}  // namespace norva
