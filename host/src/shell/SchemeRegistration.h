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

// A desktop entry that opens `scheme` addresses with this executable and shows the icon theme's
// `iconName`, or nullopt when the path cannot be written into one (a line break or other control
// character).
std::optional<QString> desktopEntryText(const QString& productName, const QString& executablePath,
                                        const QString& scheme, const QString& iconName);

// Where the program's icons go in the user's icon theme, relative to the data folder
// ($XDG_DATA_HOME): one PNG per size, named after `iconName`.
struct ThemeIcon {
    int size;
    QString relativePath;
};
QList<ThemeIcon> themeIconPaths(const QString& iconName);

// `existing` (a mimeapps.list, possibly empty) with `desktopFile` as the default handler of
// `mimeType`; every other line is kept.
QString mimeAppsWithDefault(const QString& existing, const QString& mimeType, const QString& desktopFile);

}  // namespace norva
