#include "shell/TermsWindowRequest.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace norva;

TEST(TermsWindowRequest, LabelsAreTermsAndAFreshVersionFourUuid)
{
    static const QRegularExpression shape(
        QStringLiteral("^terms-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> labels;
    for (int index = 0; index < 50; ++index) {
        const QString label = newTermsWindowLabel();
        EXPECT_TRUE(shape.match(label).hasMatch()) << label.toStdString();
        labels.insert(label);
    }
    EXPECT_EQ(labels.size(), 50);
}

TEST(TermsWindowRequest, AcceptsAbsoluteAddresses)
{
    for (const char* text : {"https://norva.ai/terms", "http://127.0.0.1:8787/terms?lang=da", "about:blank"}) {
        QString error;
        const auto url = parseAbsoluteUrl(QString::fromLatin1(text), &error);
        ASSERT_TRUE(url.has_value()) << text << ": " << error.toStdString();
        EXPECT_EQ(url->toString(), QString::fromLatin1(text));
    }
}

TEST(TermsWindowRequest, RejectsWhatIsNoAbsoluteAddressWithTheParseError)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"not a url", "relative URL without a base"},
        {"/terms", "relative URL without a base"},
        {"", "relative URL without a base"},
        {"https://", "empty host"},
    };
    for (const Case& testCase : cases) {
        QString error;
        EXPECT_FALSE(parseAbsoluteUrl(QString::fromLatin1(testCase.text), &error).has_value()) << testCase.text;
        EXPECT_EQ(error, QString::fromLatin1(testCase.error)) << testCase.text;
    }
    QString error;
    EXPECT_FALSE(parseAbsoluteUrl(QStringLiteral("https://exa mple.com/"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}
