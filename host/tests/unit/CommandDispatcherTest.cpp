#include "core/CommandDispatcher.h"

#include <gtest/gtest.h>

#include <optional>

using namespace norva;

namespace {

const QByteArray keyBytes = QByteArray::fromHex("00112233445566778899aabbccddeeff");

struct Recorded {
    std::optional<CommandOutcome> outcome;
    int answers = 0;

    CommandReply::Answer sink()
    {
        return [this](CommandOutcome result) {
            outcome = std::move(result);
            ++answers;
        };
    }
};

class CommandDispatcherTest : public ::testing::Test {
protected:
    CommandDispatcherTest() : dispatcher(HostKey::fromBytes(keyBytes), PermissionSet::mainWindow())
    {
        dispatcher.registerCommand(QStringLiteral("open_terms_window"),
                                   {ArgumentSpec::record(QStringLiteral("request"),
                                                         {ArgumentSpec::text(QStringLiteral("url")),
                                                          ArgumentSpec::text(QStringLiteral("title"))})},
                                   [this](const CommandCall& call, const CommandReply& reply) {
                                       ++handlerRuns;
                                       reply.resolve(call.arguments.value(QStringLiteral("request"))
                                                         .toObject()
                                                         .value(QStringLiteral("title")));
                                   });
        // Registered but outside the permission set: must never run from the page.
        dispatcher.registerCommand(QStringLiteral("plugin:process|exit"), {},
                                   [this](const CommandCall&, const CommandReply& reply) {
                                       ++handlerRuns;
                                       reply.resolve();
                                   });
    }

    CommandOutcome call(const QString& key, const QString& command, const QJsonObject& arguments = {})
    {
        Recorded recorded;
        dispatcher.dispatch(key, CommandCall{QStringLiteral("main"), command, arguments}, recorded.sink());
        EXPECT_EQ(recorded.answers, 1) << command.toStdString();
        return recorded.outcome.value_or(CommandOutcome::failure(QStringLiteral("<none>")));
    }

    const QString key = QString::fromLatin1(keyBytes.toHex());
    const QJsonObject validTerms{
        {QStringLiteral("request"),
         QJsonObject{{QStringLiteral("url"), QStringLiteral("https://norva.ai/terms")}, {QStringLiteral("title"), QStringLiteral("Vilkår")}}}};
    CommandDispatcher dispatcher;
    int handlerRuns = 0;
};

}  // namespace

TEST_F(CommandDispatcherTest, RunsTheHandlerOnlyAfterKeyPermissionAndArgumentsPass)
{
    struct Case {
        QString key;
        QString command;
        QJsonObject arguments;
        const char* error;  // nullptr: the handler answers
    };
    const QString wrongKey = QStringLiteral("ffeeddccbbaa99887766554433221100");
    const Case cases[] = {
        {key, QStringLiteral("open_terms_window"), validTerms, nullptr},
        // The key is checked first: a call without it learns nothing about commands.
        {QString(), QStringLiteral("open_terms_window"), validTerms, "host call refused: invalid key"},
        {wrongKey, QStringLiteral("plugin:window|create"), {}, "host call refused: invalid key"},
        {key.toUpper(), QStringLiteral("open_terms_window"), validTerms, "host call refused: invalid key"},
        {key.left(31), QStringLiteral("open_terms_window"), validTerms, "host call refused: invalid key"},
        // Then the permission set, even for commands the host registered.
        {key, QStringLiteral("plugin:process|exit"), {}, "plugin:process|exit is not allowed by the permission set"},
        {key, QStringLiteral("plugin:window|create"), {}, "plugin:window|create is not allowed by the permission set"},
        // Then existence.
        {key, QStringLiteral("open_auth_session"), {}, "command open_auth_session not found"},
        {key, QStringLiteral("plugin:menu|append"), {}, "command plugin:menu|append not found"},
        // Then the argument record.
        {key, QStringLiteral("open_terms_window"), {},
         "invalid argument `request` of command `open_terms_window`: missing"},
    };
    for (const Case& test : cases) {
        handlerRuns = 0;
        const CommandOutcome outcome = call(test.key, test.command, test.arguments);
        if (test.error == nullptr) {
            EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
            EXPECT_EQ(outcome.value.toString().toStdString(), "Vilkår");
            EXPECT_EQ(handlerRuns, 1);
        } else {
            EXPECT_FALSE(outcome.ok) << test.command.toStdString();
            EXPECT_EQ(outcome.error.toStdString(), test.error);
            EXPECT_EQ(handlerRuns, 0) << test.command.toStdString();
        }
    }
}

TEST_F(CommandDispatcherTest, EveryCallIsAnsweredExactlyOnce)
{
    dispatcher.registerCommand(QStringLiteral("forgets"), {}, [](const CommandCall&, const CommandReply&) {});
    dispatcher.registerCommand(QStringLiteral("throws"), {}, [](const CommandCall&, const CommandReply&) {
        throw std::runtime_error("menu could not be built");
    });
    dispatcher.registerCommand(QStringLiteral("answers twice"), {},
                               [](const CommandCall&, const CommandReply& reply) {
                                   reply.resolve(1);
                                   reply.reject(QStringLiteral("late"));
                               });

    EXPECT_EQ(call(key, QStringLiteral("forgets")).error.toStdString(), "command `forgets` gave no answer");
    EXPECT_EQ(call(key, QStringLiteral("throws")).error.toStdString(), "menu could not be built");
    const CommandOutcome twice = call(key, QStringLiteral("answers twice"));
    EXPECT_TRUE(twice.ok);
    EXPECT_EQ(twice.value.toInt(), 1);
}

TEST_F(CommandDispatcherTest, AHandlerMayAnswerLater)
{
    std::optional<CommandReply> kept;
    dispatcher.registerCommand(QStringLiteral("later"), {},
                               [&kept](const CommandCall&, const CommandReply& reply) { kept = reply; });
    Recorded recorded;
    dispatcher.dispatch(key, CommandCall{QStringLiteral("main"), QStringLiteral("later"), {}}, recorded.sink());
    EXPECT_EQ(recorded.answers, 0);
    kept->resolve(QStringLiteral("done"));
    kept.reset();
    EXPECT_EQ(recorded.answers, 1);
    EXPECT_EQ(recorded.outcome->value.toString().toStdString(), "done");
}

TEST(HostKey, SixteenRandomBytesAsHexDifferentPerProcess)
{
    const HostKey first = HostKey::generate();
    const HostKey second = HostKey::generate();
    EXPECT_EQ(first.text().size(), 32);
    EXPECT_EQ(QByteArray::fromHex(first.text().toLatin1()).size(), 16);
    EXPECT_NE(first.text(), second.text());
    EXPECT_TRUE(first.matches(first.text()));
    EXPECT_FALSE(first.matches(second.text()));
}
