#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace norva {

// What the page's first frame needs before it may open its own storage: the theme and the
// language the user last chose. Empty means "never told": the page decides for itself.
struct StartPreferences {
    QString theme;
    QString language;

    bool operator==(const StartPreferences&) const = default;

    // Values from an ini file in the data directory; anything unknown there is dropped, so a
    // hand-edited or older file never reaches the page.
    static StartPreferences load(const QString& path);
    // Writes both values; answers an error text when the file could not be written.
    std::optional<QString> save(const QString& path) const;
};

bool isStartTheme(const QString& value);     // light, dark, system
bool isStartLanguage(const QString& value);  // da, en, sv, no, de

// The preferences with the given changes applied; an unknown value is an error and changes nothing.
// An empty optional leaves that value as it was.
struct PreferenceChange {
    std::optional<QString> theme;
    std::optional<QString> language;
};
std::optional<QString> applyPreferenceChange(StartPreferences& preferences, const PreferenceChange& change);

// window.__NORVA_CONFIG__: the API base, the start preferences the host knows, and whether the
// splash has already shown in this run of the program.
QJsonObject runtimeConfig(const QUrl& apiBase, const StartPreferences& preferences, bool splashShown);

}  // namespace norva
