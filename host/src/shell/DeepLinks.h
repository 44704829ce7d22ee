#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace norva {

inline constexpr auto deepLinkScheme = "norva";
inline constexpr auto deepLinkPrefix = "norva://";

// Host events around deep links.
inline constexpr auto newUrlEvent = "deep-link://new-url";
inline constexpr auto deepLinkEvent = "deep-link";

// The address up to, not including, its first "?" or "#": query parameters carry tokens and
// must never reach a log.
QString shortenAddressForLog(const QString& address);

// A start with exactly the program path and one address of our scheme (any letter case, as
// in address parsing) makes that address the current deep link.
std::optional<QString> deepLinkFromArguments(const QStringList& arguments);

// The first argument of at least 8 characters that starts with "norva://" (exact case).
std::optional<QString> firstDeepLinkArgument(const QStringList& arguments);

// "deep-link://new-url" carries a JSON array of address texts; nullopt when the payload is
// anything else (the caller then forwards it as one text).
std::optional<QStringList> parseNewUrlPayload(const QByteArray& payload);

QByteArray encodeNewUrlPayload(const QStringList& addresses);

}  // namespace norva
