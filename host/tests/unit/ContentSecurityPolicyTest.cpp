#include "core/ContentSecurityPolicy.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace norva;

namespace {

ContentSecurityPolicy samplePolicy()
{
    return ContentSecurityPolicy(ServiceDomains{QStringLiteral("api.example.ai"), QStringLiteral("example.ai"),
                                                QStringLiteral("api.example.dk"), QStringLiteral("example.dk")},
                                 {QStringLiteral("'sha256-AAA='"), QStringLiteral("'sha256-BBB='")});
}

}  // namespace

TEST(ContentSecurityPolicy, FiveDirectivesInOrderWithNonceAndScriptHashes)
{
    EXPECT_EQ(samplePolicy().forNonce(QStringLiteral("n0nce")).toStdString(),
              "default-src 'self'; "
              "connect-src 'self' http://localhost:* http://127.0.0.1:* https://api.example.ai "
              "https://*.example.ai wss://*.example.ai https://api.example.dk https://*.example.dk "
              "wss://*.example.dk; "
              "img-src 'self' data: https:; "
              "style-src 'self' 'unsafe-inline' 'nonce-n0nce'; "
              "script-src 'self' 'unsafe-inline' http://localhost:* http://127.0.0.1:* 'sha256-AAA=' 'sha256-BBB='");
}

TEST(ContentSecurityPolicy, ScriptHashIsTheStandardSha256Source)
{
    // The worked example of the W3C Content Security Policy document.
    EXPECT_EQ(scriptHashSource("alert('Hello, world.');").toStdString(),
              "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
}

TEST(ContentSecurityPolicy, NoncesAreFreshBase64Of16Bytes)
{
    QSet<QString> seen;
    for (int round = 0; round < 50; ++round) {
        const QString nonce = newNonce();
        EXPECT_EQ(QByteArray::fromBase64(nonce.toLatin1()).size(), 16);
        seen.insert(nonce);
    }
    EXPECT_EQ(seen.size(), 50);
}

TEST(HtmlPolicy, MetaIsFirstInHeadAndEveryPlaceholderCarriesTheNonce)
{
    const QByteArray html = "<!doctype html><html lang=\"da\"><HEAD data-x=\"1\"><meta charset=\"UTF-8\">"
                            "<style nonce=\"__NORVA_NONCE__\">a{}</style><style nonce=\"__NORVA_NONCE__\"></style>"
                            "</HEAD><body><header>x</header></body></html>";
    const QByteArray page = writePolicyIntoHtml(html, QStringLiteral("default-src 'self'"), QStringLiteral("abc"));

    const QByteArray meta = "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'\">";
    EXPECT_TRUE(page.contains("<HEAD data-x=\"1\">" + meta + "<meta charset"));
    EXPECT_EQ(page.count("nonce=\"abc\""), 2);
    EXPECT_FALSE(page.contains("__NORVA_NONCE__"));
    EXPECT_TRUE(page.contains("<header>x</header>"));
}

TEST(HtmlPolicy, PageWithoutHeadGetsOneBeforeItsContent)
{
    const QByteArray page =
        writePolicyIntoHtml("<html><body>hi</body></html>", QStringLiteral("default-src 'self'"), QStringLiteral("n"));
    EXPECT_TRUE(page.startsWith("<html><head><meta http-equiv=\"Content-Security-Policy\""));
    EXPECT_TRUE(page.contains("</head><body>hi</body>"));
}

TEST(HtmlPolicy, PolicyTextCannotBreakOutOfTheAttribute)
{
    const QByteArray page =
        writePolicyIntoHtml("<head></head>", QStringLiteral("img-src \"x\"><script>"), QStringLiteral("n"));
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_TRUE(page.contains("content=\"img-src &quot;x&quot;&gt;&lt;script&gt;\""));
}
