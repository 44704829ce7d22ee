#include "StartPreferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace norva {

namespace {

const QString themeKey = QStringLiteral("start/theme");
const QString languageKey = QStringLiteral("start/language");

}  // namespace

bool isStartTheme(const QString& value)
{
    return value == QLatin1String("light") || value == QLatin1String("dark") || value == QLatin1String("system");
}

bool isStartLanguage(const QString& value)
{
    static const QStringList languages{QStringLiteral("da"), QStringLiteral("en"), QStringLiteral("sv"),
                                       QStringLiteral("no"), QStringLiteral("de")};
    return languages.contains(value);
}

StartPreferences StartPreferences::load(const QString& path)
{
    const QSettings file(path, QSettings::IniFormat);
    const QString theme = file.value(themeKey).toString();
    const QString language = file.value(languageKey).toString();
    return StartPreferences{isStartTheme(theme) ? theme : QString(), isStartLanguage(language) ? language : QString()};
}

std::optional<QString> StartPreferences::save(const QString& path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings file(path, QSettings::IniFormat);
    file.setValue(themeKey, theme);
    file.setValue(languageKey, language);
    file.sync();
    if (file.status() != QSettings::NoError)
        return QStringLiteral("could not write %1").arg(path);
    return std::nullopt;
}

std::optional<QString> applyPreferenceChange(StartPreferences& preferences, const PreferenceChange& change)
{
    if (change.theme && !isStartTheme(*change.theme))
        return QStringLiteral("unknown theme `%1`: expected light, dark or system").arg(change.theme->left(40));
    if (change.language && !isStartLanguage(*change.language))
        return QStringLiteral("unknown language `%1`: expected da, en, sv, no or de").arg(change.language->left(40));
    if (change.theme)
        preferences.theme = *change.theme;
    if (change.language)
        preferences.language = *change.language;
    return std::nullopt;
}

QJsonObject runtimeConfig(const QUrl& apiBase, const StartPreferences& preferences, bool splashShown)
{
    QJsonObject config{{QStringLiteral("apiBase"), apiBase.toString()},
                       {QStringLiteral("splashShown"), splashShown}};
    if (!preferences.theme.isEmpty())
        config.insert(QStringLiteral("theme"), preferences.theme);
    if (!preferences.language.isEmpty())
        config.insert(QStringLiteral("language"), preferences.language);
    return config;
}

}  // namespace norva
