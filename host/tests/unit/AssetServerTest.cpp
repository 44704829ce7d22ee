#include "core/AssetServer.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>

using namespace norva;

namespace {

const QStringList samplePaths{
    QStringLiteral("index.html"),
    QStringLiteral("assets/index-abc.js"),
    QStringLiteral("assets/index-abc.css"),
    QStringLiteral("fonts/Inter-Regular.woff2"),
    QStringLiteral("guides/inbox.svg"),
    QStringLiteral("release.v2/notes"),
};

AssetTable sampleTable()
{
    return AssetTable(QStringLiteral(":/ui"), samplePaths);
}

QByteArray sampleBody(const QString& resourcePath)
{
    if (resourcePath == QStringLiteral(":/ui/index.html"))
        return "<html><head><style nonce=\"__NORVA_NONCE__\"></style></head></html>";
    return "body of " + resourcePath.toUtf8() + " __NORVA_NONCE__";
}

QString nonceOfStyle(const QByteArray& html)
{
    static const QRegularExpression style(QStringLiteral("<style nonce=\"([^\"]+)\">"));
    return style.match(QString::fromUtf8(html)).captured(1);
}

}  // namespace

TEST(AssetTable, ResolvesAssetsRoutesAndMisses)
{
    struct Case {
        const char* request;
        const char* expected;  // nullptr: not found
    };
    const Case cases[] = {
        {"/", "index.html"},
        {"", "index.html"},
        {"/index.html", "index.html"},
        {"/assets/index-abc.js", "assets/index-abc.js"},
        {"/fonts/Inter-Regular.woff2", "fonts/Inter-Regular.woff2"},
        // Client-side routes reload into the app.
        {"/login", "index.html"},
        {"/settings/ai", "index.html"},
        {"/inbox/thread-42", "index.html"},
        // A dotted folder does not make a route look like a file.
        {"/release.v2/notes", "release.v2/notes"},
        {"/release.v2/other", "index.html"},
        // Missing files stay missing.
        {"/assets/missing.js", nullptr},
        {"/norva-icon.svg", nullptr},
        {"/fonts/Inter-Regular.woff", nullptr},
        // Nothing outside the table.
        {"/../index.html", nullptr},
        {"/assets/../index.html", nullptr},
        {"/./index.html", nullptr},
    };
    const AssetTable table = sampleTable();
    for (const Case& test : cases) {
        const std::optional<AssetEntry> entry = table.resolve(QString::fromLatin1(test.request));
        if (test.expected == nullptr) {
            EXPECT_FALSE(entry.has_value()) << test.request;
        } else {
            ASSERT_TRUE(entry.has_value()) << test.request;
            EXPECT_EQ(entry->path.toStdString(), test.expected) << test.request;
        }
    }
}

TEST(AssetTable, ContentTypesFollowTheExtension)
{
    const QHash<QString, QByteArray> expected{
        {QStringLiteral("index.html"), "text/html"},
        {QStringLiteral("assets/a.js"), "text/javascript"},
        {QStringLiteral("assets/a.mjs"), "text/javascript"},
        {QStringLiteral("assets/a.css"), "text/css"},
        {QStringLiteral("fonts/a.woff2"), "font/woff2"},
        {QStringLiteral("guides/a.svg"), "image/svg+xml"},
        {QStringLiteral("guides/a.PNG"), "image/png"},
        {QStringLiteral("manifest.json"), "application/json"},
        {QStringLiteral("fonts/LICENSE.txt"), "text/plain"},
        {QStringLiteral("data.bin"), "application/octet-stream"},
        {QStringLiteral("dir.js/readme"), "application/octet-stream"},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(contentTypeForPath(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
}

TEST(AssetServer, HtmlGetsAFreshNonceAndThePolicyOnEveryResponse)
{
    const AssetServer server(sampleTable(), ContentSecurityPolicy(ServiceDomains::defaults(), {}), sampleBody);

    const AssetResponse first = server.respond(QStringLiteral("/"));
    const AssetResponse second = server.respond(QStringLiteral("/login"));
    ASSERT_TRUE(first.found && second.found);
    EXPECT_EQ(first.contentType.toStdString(), "text/html");

    const QString firstNonce = nonceOfStyle(first.body);
    const QString secondNonce = nonceOfStyle(second.body);
    EXPECT_FALSE(firstNonce.isEmpty());
    EXPECT_NE(firstNonce, secondNonce);
    EXPECT_TRUE(first.body.contains(("'nonce-" + firstNonce + "'").toUtf8()));
    EXPECT_TRUE(first.body.contains("<head><meta http-equiv=\"Content-Security-Policy\""));
}

TEST(AssetServer, OtherAssetsAreServedUnchanged)
{
    const AssetServer server(sampleTable(), ContentSecurityPolicy(ServiceDomains::defaults(), {}), sampleBody);

    const AssetResponse script = server.respond(QStringLiteral("/assets/index-abc.js"));
    ASSERT_TRUE(script.found);
    EXPECT_EQ(script.contentType.toStdString(), "text/javascript");
    EXPECT_EQ(script.body.toStdString(), "body of :/ui/assets/index-abc.js __NORVA_NONCE__");

    EXPECT_FALSE(server.respond(QStringLiteral("/assets/missing.css")).found);
}

TEST(AssetServer, StylesheetLinksGetAFreshAddressPerResponse)
{
    const QByteArray html = "<head><link rel=\"icon\" href=\"/norva-icon.svg\">"
                            "<link rel=\"stylesheet\" crossorigin href=\"/assets/index-a.css\">"
                            "<link href='/assets/b.css?x=1' rel=stylesheet>"
                            "<link rel=\"stylesheet\" href=\"https://cdn.example.com/c.css\">"
                            "<link rel=\"modulepreload\" href=\"/assets/m.js\"><title>æøå</title></head>";
    const QByteArray fresh = freshStylesheetLinks(html, QStringLiteral("t1"));
    EXPECT_EQ(fresh.toStdString(),
              "<head><link rel=\"icon\" href=\"/norva-icon.svg\">"
              "<link rel=\"stylesheet\" crossorigin href=\"/assets/index-a.css?v=t1\">"
              "<link href='/assets/b.css?x=1&v=t1' rel=stylesheet>"
              "<link rel=\"stylesheet\" href=\"https://cdn.example.com/c.css\">"
              "<link rel=\"modulepreload\" href=\"/assets/m.js\"><title>æøå</title></head>");
}
