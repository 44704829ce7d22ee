#include "core/NavigationPolicy.h"
#include "core/ShellOpenPolicy.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

const NavigationPolicy policy({QStringLiteral("norva-app://app"), QStringLiteral("http://localhost:1420")});

const char* nameOf(NavigationDecision decision)
{
    switch (decision) {
    case NavigationDecision::Allow:
        return "allow";
    case NavigationDecision::Refuse:
        return "refuse";
    case NavigationDecision::OpenExternally:
        return "open externally";
    }
    return "?";
}

}  // namespace

TEST(NavigationPolicy, TheWindowShowsOnlyTheAppAndFollowedLinksLeaveThroughTheShell)
{
    using enum NavigationKind;
    using enum NavigationDecision;
    struct Case {
        const char* url;
        NavigationKind kind;
        NavigationDecision expected;
    };
    const Case cases[] = {
        {"norva-app://app/", Typed, Allow},
        {"norva-app://app/settings/ai?tab=1", LinkClicked, Allow},
        {"NORVA-APP://APP/login", Reload, Allow},
        {"http://localhost:1420/inbox", Redirect, Allow},
        // Same scheme, another host or port: another origin.
        {"norva-app://evil/", Typed, Refuse},
        {"http://localhost:1421/", LinkClicked, OpenExternally},
        {"https://norva.ai/terms?ref=app", LinkClicked, OpenExternally},
        {"mailto:kontakt@norva.ai", LinkClicked, OpenExternally},
        {"https://norva.ai/", Redirect, Refuse},
        {"https://norva.ai/", FormSubmitted, Refuse},
        {"https://norva.ai/", Typed, Refuse},
        {"https://norva.ai/", BackForward, Refuse},
        {"https://norva.ai/", Other, Refuse},
        {"file:///etc/passwd", LinkClicked, Refuse},
        {"data:text/html,<p>x</p>", LinkClicked, Refuse},
        {"javascript:alert(1)", LinkClicked, Refuse},
        {"smb://server/share", LinkClicked, Refuse},
        {"about:blank", LinkClicked, Refuse},
        {"", Typed, Refuse},
    };
    for (const Case& test : cases) {
        EXPECT_STREQ(nameOf(policy.mainFrame(QUrl(QString::fromUtf8(test.url)), test.kind)), nameOf(test.expected))
            << test.url;
    }
}

TEST(NavigationPolicy, OversizedAddressesAreRefusedEvenOnTheAppsOrigin)
{
    const QString padding(100'000, QLatin1Char('a'));
    EXPECT_EQ(policy.mainFrame(QUrl(QStringLiteral("norva-app://app/") + padding), NavigationKind::Typed),
              NavigationDecision::Refuse);
    EXPECT_EQ(policy.mainFrame(QUrl(QStringLiteral("https://norva.ai/?q=") + padding), NavigationKind::LinkClicked),
              NavigationDecision::Refuse);
}

TEST(NavigationPolicy, OnlyAWindowTheUserAskedForLeavesAndNeverForTheAppItself)
{
    const QUrl web(QStringLiteral("https://norva.ai/help"));
    EXPECT_EQ(policy.newWindow(web, true), NavigationDecision::OpenExternally);
    EXPECT_EQ(policy.newWindow(web, false), NavigationDecision::Refuse);
    EXPECT_EQ(policy.newWindow(QUrl(QStringLiteral("file:///etc/passwd")), true), NavigationDecision::Refuse);
    EXPECT_EQ(policy.newWindow(QUrl(QStringLiteral("norva-app://app/")), true), NavigationDecision::Refuse);
}

TEST(ShellOpen, HostileAddressesAreRefusedAndLogLinesStayShort)
{
    for (const QString& address : {QStringLiteral("https://norva.ai/x\r\nX-Injected: 1"),
                                   QStringLiteral("https://norva.ai/x\nsecond"), QStringLiteral("https://norva.ai/\t"),
                                   QStringLiteral("https://norva.ai/?q=") + QString(100'000, QLatin1Char('a'))})
        EXPECT_FALSE(isOpenableAddress(address)) << address.left(40).toStdString();
    EXPECT_TRUE(isOpenableAddress(QStringLiteral("https://norva.ai/") + QString(8000, QLatin1Char('a'))));

    EXPECT_EQ(addressForLog(QStringLiteral("https://norva.ai/x\r\nforged line")).toStdString(),
              "https://norva.ai/x__forged line");
    const QString logged = addressForLog(QStringLiteral("https://norva.ai/") + QString(100'000, QLatin1Char('a')));
    EXPECT_EQ(logged.size(), 257);
    EXPECT_TRUE(logged.endsWith(QStringLiteral("…")));
}
