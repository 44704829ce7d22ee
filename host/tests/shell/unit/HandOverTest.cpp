#include "shell/HandOver.h"

#include <gtest/gtest.h>

using namespace norva;

TEST(HandOver, TextIsCwdThenArgumentsJoinedByBarAndZeroTerminated)
{
    const QByteArray text = encodeHandOverText(QStringLiteral("/home/ane"),
                                               {QStringLiteral("/opt/norva/norva"), QStringLiteral("norva://x")});
    EXPECT_EQ(text, QByteArray("/home/ane|/opt/norva/norva|norva://x", 37));
    EXPECT_EQ(text.back(), '\0');
}

TEST(HandOver, DecodesWhatWasEncoded)
{
    const HandOver original{QStringLiteral("C:\\Users\\Åse"),
                            {QStringLiteral("C:\\Program Files\\Norva AI\\norva.exe"),
                             QStringLiteral("norva://oauth-callback/google?status=ok&name=Søren")}};
    EXPECT_EQ(decodeHandOverText(encodeHandOverText(original.workingDirectory, original.arguments)), original);
}

TEST(HandOver, DecodingEdgeCases)
{
    struct Case {
        const char* name;
        QByteArray data;
        HandOver expected;
    };
    const QString replacement(QChar(0xFFFD));
    const Case cases[] = {
        {"a bar inside an argument splits it",
         QByteArray("/tmp|norva|norva://a|b", 23),
         {QStringLiteral("/tmp"), {QStringLiteral("norva"), QStringLiteral("norva://a"), QStringLiteral("b")}}},
        {"only up to the zero byte",
         QByteArray("/tmp|norva\0|ignored", 19),
         {QStringLiteral("/tmp"), {QStringLiteral("norva")}}},
        {"no zero byte reads to the end",
         QByteArray("/tmp|norva"),
         {QStringLiteral("/tmp"), {QStringLiteral("norva")}}},
        {"invalid UTF-8 becomes replacement characters",
         QByteArray("/t\xffmp|a\xc3", 9),
         {QStringLiteral("/t") + replacement + QStringLiteral("mp"), {QStringLiteral("a") + replacement}}},
        {"working directory only", QByteArray("/tmp", 5), {QStringLiteral("/tmp"), {}}},
        {"empty", QByteArray(), {QString(), {}}},
        {"empty arguments survive",
         QByteArray("/tmp|a||", 9),
         {QStringLiteral("/tmp"), {QStringLiteral("a"), QString(), QString()}}},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(decodeHandOverText(testCase.data), testCase.expected) << testCase.name;
}

TEST(HandOverFrameReader, AssemblesFramesFromPieces)
{
    const QByteArray frame = encodeHandOverFrame(handOverIdentifier, QByteArray("/tmp|norva", 11));
    HandOverFrameReader reader;
    for (qsizetype index = 0; index + 1 < frame.size(); ++index)
        EXPECT_FALSE(reader.feed(frame.mid(index, 1)).has_value()) << "incomplete after byte " << index;
    const auto result = reader.feed(frame.right(1));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->identifier, 1542u);
    EXPECT_EQ(result->data, QByteArray("/tmp|norva", 11));
}

TEST(HandOverFrameReader, KeepsTheIdentifierOfOtherFrames)
{
    HandOverFrameReader reader;
    const auto result = reader.feed(encodeHandOverFrame(7, QByteArray("x")));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->identifier, 7u);
}

TEST(HandOverFrameReader, RefusesOversizedFrames)
{
    HandOverFrameReader reader;
    QByteArray header = encodeHandOverFrame(handOverIdentifier, {});
    header[4] = '\x7f';  // length far beyond any hand-over
    EXPECT_FALSE(reader.feed(header).has_value());
    EXPECT_TRUE(reader.failed());
    EXPECT_FALSE(reader.feed(QByteArray(64, 'a')).has_value());
}
