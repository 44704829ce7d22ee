#include "shell/SchemeRegistration.h"

#include <gtest/gtest.h>

using namespace norva;

TEST(SchemeRegistration, RegistryValuesUseThePlainExecutablePath)
{
    for (const QString& path : {QStringLiteral("\\\\?\\C:\\Program Files\\Norva AI\\norva.exe"),
                                QStringLiteral("C:\\Program Files\\Norva AI\\norva.exe")}) {
        const QList<RegistryValue> expected{
            {QStringLiteral("Software\\Classes\\norva"), QString(), QStringLiteral("URL:Norva AI protocol")},
            {QStringLiteral("Software\\Classes\\norva"), QStringLiteral("URL Protocol"), QString()},
            {QStringLiteral("Software\\Classes\\norva\\DefaultIcon"), QString(),
             QStringLiteral("C:\\Program Files\\Norva AI\\norva.exe,0")},
            {QStringLiteral("Software\\Classes\\norva\\shell\\open\\command"), QString(),
             QStringLiteral("\"C:\\Program Files\\Norva AI\\norva.exe\" \"%1\"")},
        };
        EXPECT_EQ(schemeRegistryValues(QStringLiteral("norva"), QStringLiteral("Norva AI"), path), expected)
            << path.toStdString();
    }
}

TEST(SchemeRegistration, OnlyALeadingLongPathPrefixIsRemoved)
{
    EXPECT_EQ(withoutLongPathPrefix(QStringLiteral("\\\\?\\D:\\n.exe")), QStringLiteral("D:\\n.exe"));
    EXPECT_EQ(withoutLongPathPrefix(QStringLiteral("D:\\a\\\\?\\n.exe")), QStringLiteral("D:\\a\\\\?\\n.exe"));
    EXPECT_EQ(withoutLongPathPrefix(QStringLiteral("\\\\server\\share\\n.exe")),
              QStringLiteral("\\\\server\\share\\n.exe"));
}

TEST(SchemeRegistration, DesktopEntryQuotesTheExecutablePath)
{
    struct Case {
        QString path;
        QString execLine;
    };
    const Case cases[] = {
        {QStringLiteral("/opt/norva/norva"), QStringLiteral("Exec=\"/opt/norva/norva\" %u")},
        {QStringLiteral("/home/ane/My Apps/norva"), QStringLiteral("Exec=\"/home/ane/My Apps/norva\" %u")},
        {QStringLiteral("/tmp/a\"b$c`d/norva"), QStringLiteral("Exec=\"/tmp/a\\\\\"b\\\\$c\\\\`d/norva\" %u")},
        {QStringLiteral("/tmp/back\\slash/norva"), QStringLiteral("Exec=\"/tmp/back\\\\\\\\slash/norva\" %u")},
        {QStringLiteral("/tmp/100%/norva"), QStringLiteral("Exec=\"/tmp/100%%/norva\" %u")},
    };
    for (const Case& testCase : cases) {
        const auto text = desktopEntryText(QStringLiteral("Norva AI"), testCase.path, QStringLiteral("norva"), QStringLiteral("ai.norva.desktop"));
        ASSERT_TRUE(text.has_value());
        const QStringList lines = text->split(QLatin1Char('\n'));
        EXPECT_EQ(lines.first(), QStringLiteral("[Desktop Entry]"));
        EXPECT_TRUE(lines.contains(testCase.execLine)) << text->toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("MimeType=x-scheme-handler/norva;")));
        EXPECT_TRUE(lines.contains(QStringLiteral("Type=Application")));
        EXPECT_TRUE(lines.contains(QStringLiteral("Name=Norva AI")));
        EXPECT_TRUE(lines.contains(QStringLiteral("Icon=ai.norva.desktop")));
    }
}

TEST(SchemeRegistration, DesktopEntryRefusesPathsThatWouldBreakItsLines)
{
    EXPECT_FALSE(
        desktopEntryText(QStringLiteral("Norva AI"), QStringLiteral("/tmp/x\nExec=evil"), QStringLiteral("norva"), QStringLiteral("ai.norva.desktop")));
    EXPECT_FALSE(desktopEntryText(QStringLiteral("Norva AI"), QStringLiteral("/tmp/x\ty"), QStringLiteral("norva"), QStringLiteral("ai.norva.desktop")));
    EXPECT_FALSE(desktopEntryText(QStringLiteral("Norva AI"), QString(), QStringLiteral("norva"), QStringLiteral("ai.norva.desktop")));
}

TEST(SchemeRegistration, MimeAppsDefaultIsSetAndTheRestKept)
{
    const QString mime = QStringLiteral("x-scheme-handler/norva");
    const QString file = QStringLiteral("ai.norva.desktop.desktop");
    struct Case {
        const char* name;
        QString existing;
        QString expected;
    };
    const Case cases[] = {
        {"no file yet", QString(),
         QStringLiteral("[Default Applications]\nx-scheme-handler/norva=ai.norva.desktop.desktop\n")},
        {"replaces an older handler in place",
         QStringLiteral(
             "[Default "
             "Applications]\ntext/html=firefox.desktop\nx-scheme-handler/norva=old.desktop\nimage/png=eog.desktop\n"),
         QStringLiteral("[Default "
                        "Applications]\ntext/html=firefox.desktop\nx-scheme-handler/"
                        "norva=ai.norva.desktop.desktop\nimage/png=eog.desktop\n")},
        {"adds to the end of the defaults group, not to another group",
         QStringLiteral("[Default Applications]\ntext/html=firefox.desktop\n[Added "
                        "Associations]\nx-scheme-handler/norva=other.desktop;\n"),
         QStringLiteral(
             "[Default "
             "Applications]\ntext/html=firefox.desktop\nx-scheme-handler/norva=ai.norva.desktop.desktop\n[Added "
             "Associations]\nx-scheme-handler/norva=other.desktop;\n")},
        {"adds the group when missing", QStringLiteral("[Added Associations]\ntext/plain=gedit.desktop;"),
         QStringLiteral("[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default "
                        "Applications]\nx-scheme-handler/norva=ai.norva.desktop.desktop\n")},
        {"a similar type is not ours", QStringLiteral("[Default Applications]\nx-scheme-handler/norvax=a.desktop\n"),
         QStringLiteral(
             "[Default "
             "Applications]\nx-scheme-handler/norvax=a.desktop\nx-scheme-handler/norva=ai.norva.desktop.desktop\n")},
        {"duplicate lines collapse into one",
         QStringLiteral(
             "[Default Applications]\nx-scheme-handler/norva=a.desktop\nx-scheme-handler/norva = b.desktop\n"),
         QStringLiteral("[Default Applications]\nx-scheme-handler/norva=ai.norva.desktop.desktop\n")},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(mimeAppsWithDefault(testCase.existing, mime, file), testCase.expected) << testCase.name;
}
