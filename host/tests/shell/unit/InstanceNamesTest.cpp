#include "shell/InstanceNames.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace norva;

TEST(InstanceNames, EachUserAndSessionHasItsOwnCopy)
{
    const InstanceIdentity identities[] = {
        {QStringLiteral("ai.norva.desktop"), QStringLiteral("S-1-5-21-1004336348-1177238915-682003330-1001"),
         QStringLiteral("1")},
        {QStringLiteral("ai.norva.desktop"), QStringLiteral("S-1-5-21-1004336348-1177238915-682003330-1001"),
         QStringLiteral("2")},
        {QStringLiteral("ai.norva.desktop"), QStringLiteral("S-1-5-21-1004336348-1177238915-682003330-1002"),
         QStringLiteral("1")},
        {QStringLiteral("ai.norva.desktop"), QStringLiteral("1000"), QStringLiteral(":0")},
        {QStringLiteral("ai.norva.desktop"), QStringLiteral("1000"), QStringLiteral(":1")},
    };
    QSet<QString> pipes;
    for (const InstanceIdentity& identity : identities)
        pipes.insert(windowsPipeName(identity));
    EXPECT_EQ(pipes.size(), qsizetype(std::size(identities)));
    EXPECT_EQ(windowsPipeName(identities[0]).toStdString(),
              "\\\\.\\pipe\\ai.norva.desktop-S-1-5-21-1004336348-1177238915-682003330-1001-1");
}

TEST(InstanceNames, KeysHoldOnlyNameCharactersAndLongOnesKeepTheSession)
{
    EXPECT_EQ(instanceKey({QStringLiteral("ai.norva.desktop"), QStringLiteral("1000"), QStringLiteral("wayland/../0")})
                  .toStdString(),
              "ai.norva.desktop-1000-wayland_.._0");

    const QString longId(128, QLatin1Char('a'));
    const QString longUser = QStringLiteral("S-1-5-21-") + QString(150, QLatin1Char('9'));
    const QString first = instanceKey({longId, longUser, QStringLiteral("1")});
    const QString second = instanceKey({longId, longUser, QStringLiteral("2")});
    EXPECT_EQ(first.size(), 200);
    EXPECT_NE(first, second);
    EXPECT_LE(windowsPipeName({longId, longUser, QStringLiteral("1")}).size(), 256);
}

TEST(InstanceNames, OnlyTheSameKnownUserIsTrusted)
{
    struct Case {
        const char* peer;
        const char* current;
        bool trusted;
    };
    const Case cases[] = {
        {"S-1-5-21-1-2-3-1001", "S-1-5-21-1-2-3-1001", true},
        {"1000", "1000", true},
        {"S-1-5-21-1-2-3-1002", "S-1-5-21-1-2-3-1001", false},
        {"S-1-5-18", "S-1-5-21-1-2-3-1001", false},  // a service account squatting the name
        {"0", "1000", false},
        {"", "1000", false},  // the owner could not be read
        {"", "", false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(isSameUser(QString::fromLatin1(test.peer), QString::fromLatin1(test.current)), test.trusted)
            << test.peer << " / " << test.current;
}
