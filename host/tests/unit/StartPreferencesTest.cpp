#include "core/StartPreferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace norva;

namespace {

std::string text(const std::optional<QString>& value)
{
    return value ? value->toStdString() : std::string("<none>");
}

}  // namespace

TEST(StartPreferences, SavedValuesComeBackAndUnknownOnesAreDropped)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // The data directory may not exist yet on a first start.
    const QString path = directory.filePath(QStringLiteral("fresh/start-preferences.ini"));
    EXPECT_EQ(StartPreferences::load(path), StartPreferences{});

    ASSERT_EQ(text(StartPreferences{QStringLiteral("dark"), QStringLiteral("sv")}.save(path)), "<none>");
    EXPECT_EQ(StartPreferences::load(path), (StartPreferences{QStringLiteral("dark"), QStringLiteral("sv")}));

    // A hand-edited file: an unknown theme is dropped, the valid language kept.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[start]\ntheme=\"</script><script>alert(1)\"\nlanguage=de\n");
    file.close();
    EXPECT_EQ(StartPreferences::load(path), (StartPreferences{QString(), QStringLiteral("de")}));
}

TEST(StartPreferences, SaveReportsAFileThatCannotBeWritten)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // A directory where the file should be.
    const QString path = directory.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_NE(text(StartPreferences{QStringLiteral("light"), QStringLiteral("da")}.save(path)), "<none>");
}

TEST(StartPreferences, ChangesApplyOnlyWhenEveryValueIsKnown)
{
    struct Case {
        std::optional<QString> theme;
        std::optional<QString> language;
        bool accepted;
        StartPreferences after;
    };
    const StartPreferences before{QStringLiteral("light"), QStringLiteral("da")};
    const Case cases[] = {
        {QStringLiteral("dark"), std::nullopt, true, {QStringLiteral("dark"), QStringLiteral("da")}},
        {std::nullopt, QStringLiteral("no"), true, {QStringLiteral("light"), QStringLiteral("no")}},
        {QStringLiteral("system"), QStringLiteral("en"), true, {QStringLiteral("system"), QStringLiteral("en")}},
        {std::nullopt, std::nullopt, true, before},
        // One bad value refuses the whole change.
        {QStringLiteral("dark"), QStringLiteral("fr"), false, before},
        {QStringLiteral("Dark"), QStringLiteral("en"), false, before},
        {QString(), std::nullopt, false, before},
        {std::nullopt, QStringLiteral("da-DK"), false, before},
    };
    for (const Case& each : cases) {
        StartPreferences preferences = before;
        const std::optional<QString> error = applyPreferenceChange(preferences, {each.theme, each.language});
        EXPECT_EQ(!error.has_value(), each.accepted) << text(each.theme) << " " << text(each.language);
        EXPECT_EQ(preferences, each.after) << text(each.theme) << " " << text(each.language);
    }
}

TEST(StartPreferences, RuntimeConfigCarriesOnlyWhatTheHostKnows)
{
    const QUrl apiBase(QStringLiteral("http://127.0.0.1:8787/api"));
    const QJsonObject fresh = runtimeConfig(apiBase, StartPreferences{}, false);
    EXPECT_EQ(fresh.value(QStringLiteral("apiBase")).toString().toStdString(), "http://127.0.0.1:8787/api");
    EXPECT_TRUE(fresh.value(QStringLiteral("splashShown")).isBool());
    EXPECT_FALSE(fresh.value(QStringLiteral("splashShown")).toBool());
    EXPECT_FALSE(fresh.contains(QStringLiteral("theme")));
    EXPECT_FALSE(fresh.contains(QStringLiteral("language")));

    const QJsonObject known = runtimeConfig(apiBase, {QStringLiteral("dark"), QStringLiteral("de")}, true);
    EXPECT_TRUE(known.value(QStringLiteral("splashShown")).toBool());
    EXPECT_EQ(known.value(QStringLiteral("theme")).toString().toStdString(), "dark");
    EXPECT_EQ(known.value(QStringLiteral("language")).toString().toStdString(), "de");
}
