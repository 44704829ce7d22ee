#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace norva {

// One value under HKEY_CURRENT_USER. An empty name is the key's default value.
struct RegistryValue {
    QString key;
    QString name;
    QString data;

    bool operator==(const RegistryValue&) const = default;
};

// Windows hands out paths with the long-path prefix \\?\ in some cases; the registry wants
// the plain path.
QString withoutLongPathPrefix(const QString& path);

// The keys and values that make `scheme` open this executable for the current user.
QList<RegistryValue> schemeRegistryValues(const QString& scheme, const QString& productName,
                                          const QString& executablePath);

// A desktop entry that opens `scheme` addresses with this executable, or nullopt when the path
// cannot be written into one (a line break or other control character).
std::optional<QString> desktopEntryText(const QString& productName, const QString& executablePath,
                                        const QString& scheme);

// `existing` (a mimeapps.list, possibly empty) with `desktopFile` as the default handler of
// `mimeType`; every other line is kept.
QString mimeAppsWithDefault(const QString& existing, const QString& mimeType, const QString& desktopFile);

}  // namespace norva
