#include "shell/DeepLinks.h"

#include <gtest/gtest.h>

using namespace norva;

TEST(DeepLinks, AddressesAreShortenedAtTheFirstQuestionMarkOrHash)
{
    const std::pair<const char*, const char*> cases[] = {
        {"norva://oauth-callback/microsoft?status=ok&token=secret", "norva://oauth-callback/microsoft"},
        {"norva://oauth-callback/google#access_token=secret?x", "norva://oauth-callback/google"},
        {"norva://a?b#c", "norva://a"},
        {"norva://oauth-callback/x", "norva://oauth-callback/x"},
        {"?token=secret", ""},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(shortenAddressForLog(QString::fromLatin1(address)), QString::fromLatin1(expected)) << address;
}

TEST(DeepLinks, OwnArgumentsGiveADeepLinkOnlyForProgramPathPlusOneAddressOfOurScheme)
{
    const QString program = QStringLiteral("/opt/norva/norva");
    struct Case {
        QStringList arguments;
        std::optional<QString> expected;
    };
    const QString link = QStringLiteral("norva://oauth-callback/microsoft?status=ok");
    const QString upper = QStringLiteral("NORVA://OAuth-Callback/x");
    const Case cases[] = {
        {{program, link}, link},
        {{program, upper}, upper},
        {{program}, std::nullopt},
        {{program, link, QStringLiteral("--extra")}, std::nullopt},
        {{program, QStringLiteral("https://norva.ai/x")}, std::nullopt},
        {{program, QStringLiteral("norva")}, std::nullopt},
        {{program, QStringLiteral("norva://bad host")}, std::nullopt},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(deepLinkFromArguments(testCase.arguments), testCase.expected)
            << testCase.arguments.join(QLatin1Char(' ')).toStdString();
}

TEST(DeepLinks, SecondStartForwardsTheFirstCaseSensitiveNorvaArgument)
{
    struct Case {
        QStringList arguments;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {{QStringLiteral("norva"), QStringLiteral("--x"), QStringLiteral("norva://a"), QStringLiteral("norva://b")},
         QStringLiteral("norva://a")},
        {{QStringLiteral("norva"), QStringLiteral("NORVA://oauth-callback/x")}, std::nullopt},
        {{QStringLiteral("norva"), QStringLiteral("norva://")}, QStringLiteral("norva://")},
        {{QStringLiteral("norva"), QStringLiteral("norva:/")}, std::nullopt},
        {{QStringLiteral("norva")}, std::nullopt},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(firstDeepLinkArgument(testCase.arguments), testCase.expected)
            << testCase.arguments.join(QLatin1Char(' ')).toStdString();
}

TEST(DeepLinks, NewUrlPayloadIsAJsonArrayOfTextsOrNothing)
{
    struct Case {
        QByteArray payload;
        std::optional<QStringList> expected;
    };
    const Case cases[] = {
        {R"(["norva://a","norva://b"])", QStringList{QStringLiteral("norva://a"), QStringLiteral("norva://b")}},
        {" \t\r\n[\"norva://a\"]", QStringList{QStringLiteral("norva://a")}},
        {"[]", QStringList{}},
        {R"("norva://a")", std::nullopt},
        {"norva://a", std::nullopt},
        {R"(["norva://a", 3])", std::nullopt},
        {R"({"url":"norva://a"})", std::nullopt},
        {R"(["norva://a"] trailing)", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(parseNewUrlPayload(testCase.payload), testCase.expected) << testCase.payload.toStdString();
}

TEST(DeepLinks, NewUrlPayloadRoundTrips)
{
    const QStringList addresses{QStringLiteral("norva://oauth-callback/x?a=\"b\"&c=æ")};
    EXPECT_EQ(parseNewUrlPayload(encodeNewUrlPayload(addresses)), addresses);
}
