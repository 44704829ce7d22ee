#include "shell/MenuTexts.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using norva::parseMenuTexts;

namespace {

// The English record exactly as the UI sends it: the 21 keys plus its three counter templates.
QJsonObject englishRecord()
{
    return QJsonDocument::fromJson(R"({
        "settings": "Settings…", "aiSettings": "AI Settings…", "file": "File", "newDraft": "New Draft",
        "edit": "Edit", "view": "View", "dashboard": "Dashboard", "inbox": "Inbox", "tasks": "Tasks",
        "calendar": "Calendar", "deals": "Deals", "aiControl": "AI Control Center", "knowledge": "Knowledge",
        "toggleSidebar": "Show/Hide Sidebar", "search": "Search…", "window": "Window", "help": "Help",
        "openApp": "Open Norva", "noEmails": "No emails waiting", "noDrafts": "No drafts ready",
        "agentsLoading": "Agents: loading…",
        "emailsWaitingTpl": "{count} emails waiting", "draftsReadyTpl": "{count} drafts ready",
        "agentsActiveTpl": "{active}/{total} agents active"
    })")
        .object();
}

}  // namespace

TEST(MenuTexts, ParsesTheRecordTheUiSendsAndIgnoresItsExtraKeys)
{
    QString error;
    const auto texts = parseMenuTexts(englishRecord(), &error);
    ASSERT_TRUE(texts.has_value()) << error.toStdString();
    EXPECT_EQ(texts->file, QStringLiteral("File"));
    EXPECT_EQ(texts->search, QStringLiteral("Search…"));
    EXPECT_EQ(texts->window, QStringLiteral("Window"));
    EXPECT_EQ(texts->agentsLoading, QStringLiteral("Agents: loading…"));
}

TEST(MenuTexts, RejectsARecordMissingAnyKeyAndNamesIt)
{
    for (const QString& key : englishRecord().keys()) {
        if (key.endsWith(QLatin1String("Tpl")))
            continue;
        QJsonObject record = englishRecord();
        record.remove(key);
        QString error;
        EXPECT_FALSE(parseMenuTexts(record, &error).has_value()) << key.toStdString();
        EXPECT_EQ(error, QStringLiteral("missing field `%1`").arg(key));
    }
}

TEST(MenuTexts, RejectsWrongShapes)
{
    struct Case {
        const char* name;
        QJsonValue record;
        QString error;
    };
    QJsonObject numberLabel = englishRecord();
    numberLabel[QStringLiteral("inbox")] = 3;
    QJsonObject nullLabel = englishRecord();
    nullLabel[QStringLiteral("help")] = QJsonValue::Null;
    const Case cases[] = {
        {"label is a number", numberLabel, QStringLiteral("invalid type for field `inbox`, expected a string")},
        {"label is null", nullLabel, QStringLiteral("invalid type for field `help`, expected a string")},
        {"not a record", QJsonValue(QStringLiteral("Arkiv")), QStringLiteral("expected a record of menu texts")},
    };
    for (const Case& testCase : cases) {
        QString error;
        EXPECT_FALSE(parseMenuTexts(testCase.record, &error).has_value()) << testCase.name;
        EXPECT_EQ(error, testCase.error) << testCase.name;
    }
}

TEST(MenuTexts, EmptyLabelsAreStillText)
{
    QJsonObject record = englishRecord();
    record[QStringLiteral("noEmails")] = QString();
    const auto texts = parseMenuTexts(record, nullptr);
    ASSERT_TRUE(texts.has_value());
    EXPECT_TRUE(texts->noEmails.isEmpty());
}
