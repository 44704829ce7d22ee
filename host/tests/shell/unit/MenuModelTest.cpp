#include "shell/MenuChoice.h"
#include "shell/MenuModel.h"

#include <QKeySequence>
#include <QSet>

#include <gtest/gtest.h>

using namespace norva;

namespace {

QStringList itemIds(const QList<MenuEntry>& entries)
{
    QStringList ids;
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::Item)
            ids.append(entry.id);
    }
    return ids;
}

}  // namespace

TEST(MenuModel, EveryEnabledEntryHasAChoiceAndStatusLinesHaveNone)
{
    QList<MenuEntry> all;
    for (const MenuDefinition& menu : applicationMenuDefinition(danishMenuTexts()))
        all.append(menu.entries);
    all.append(trayMenuDefinition(danishMenuTexts()));

    for (const MenuEntry& entry : all) {
        if (entry.kind != MenuEntry::Kind::Item)
            continue;
        EXPECT_EQ(menuChoiceFor(entry.id).has_value(), entry.enabled) << entry.id.toStdString();
    }
}

TEST(MenuModel, MenuBarHasSixMenusWithTheirIdsInOrder)
{
    const auto menus = applicationMenuDefinition(danishMenuTexts());
    ASSERT_EQ(menus.size(), 6);
    const QStringList titles{menus[0].title, menus[1].title, menus[2].title,
                             menus[3].title, menus[4].title, menus[5].title};
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Norva AI"), QStringLiteral("Arkiv"), QStringLiteral("Rediger"),
                                   QStringLiteral("Oversigt"), QStringLiteral("Vindue"), QStringLiteral("Hjælp")}));
    EXPECT_EQ(itemIds(menus[0].entries),
              (QStringList{QStringLiteral("nav_settings"), QStringLiteral("nav_ai_settings")}));
    EXPECT_EQ(itemIds(menus[3].entries),
              (QStringList{QStringLiteral("nav_dashboard"), QStringLiteral("nav_inbox"), QStringLiteral("nav_tasks"),
                           QStringLiteral("nav_calendar"), QStringLiteral("nav_deals"), QStringLiteral("nav_agents"),
                           QStringLiteral("nav_knowledge"), QStringLiteral("toggle_sidebar"),
                           QStringLiteral("command_palette")}));
    EXPECT_TRUE(itemIds(menus[2].entries).isEmpty()) << "the Edit menu holds only toolkit entries";
}

TEST(MenuModel, AcceleratorsParseAndNeverCollide)
{
    QSet<QString> seen;
    int count = 0;
    for (const MenuDefinition& menu : applicationMenuDefinition(danishMenuTexts())) {
        for (const MenuEntry& entry : menu.entries) {
            if (entry.accelerator.isEmpty())
                continue;
            const QKeySequence sequence(entry.accelerator, QKeySequence::PortableText);
            EXPECT_EQ(sequence.count(), 1) << entry.id.toStdString();
            EXPECT_FALSE(seen.contains(sequence.toString())) << entry.accelerator.toStdString();
            seen.insert(sequence.toString());
            ++count;
        }
    }
    // Ctrl+5 is left to the page (customers); there is no menu entry for it.
    EXPECT_FALSE(seen.contains(QStringLiteral("Ctrl+5")));
    EXPECT_EQ(count, 11);
}

TEST(MenuModel, TrayMenuHasTwelveRowsWithDisabledStatusLinesFirst)
{
    const auto rows = trayMenuDefinition(danishMenuTexts());
    ASSERT_EQ(rows.size(), 12);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(rows[index].kind, MenuEntry::Kind::Item);
        EXPECT_FALSE(rows[index].enabled);
    }
    EXPECT_EQ(rows[0].label, QStringLiteral("Ingen ventende emails"));
    EXPECT_EQ(rows[1].label, QStringLiteral("Ingen kladder klar"));
    EXPECT_EQ(rows[2].label, QStringLiteral("Agenter: indlæser…"));
    EXPECT_EQ(itemIds(rows),
              (QStringList{QStringLiteral("tray_emails"), QStringLiteral("tray_drafts"), QStringLiteral("tray_agents"),
                           QStringLiteral("tray_open"), QStringLiteral("tray_inbox"), QStringLiteral("tray_tasks"),
                           QStringLiteral("tray_nav_agents"), QStringLiteral("tray_nav_settings")}));
    EXPECT_EQ(rows[11].kind, MenuEntry::Kind::Standard);
    EXPECT_EQ(rows[11].standard, StandardEntry::Quit);
}

TEST(MenuChoice, MapsIdsToEventsAndFocus)
{
    struct Case {
        const char* id;
        const char* event;
        const char* payload;
        bool showAndFocus;
    };
    const Case cases[] = {
        {"nav_ai_settings", "navigate-to", "/settings/ai", true},
        {"tray_nav_settings", "navigate-to", "/settings", true},
        {"tray_inbox", "navigate-to", "/inbox", true},
        {"nav_agents", "navigate-to", "/agents", true},
        {"nav_guides", "navigate-to", "/guides", true},
        {"new_draft", "app-action", "new-draft", true},
        {"toggle_sidebar", "app-action", "toggle-sidebar", false},
        {"command_palette", "app-action", "command-palette", false},
        {"tray_open", "", "", true},
    };
    for (const Case& testCase : cases) {
        const auto choice = menuChoiceFor(QString::fromLatin1(testCase.id));
        ASSERT_TRUE(choice.has_value()) << testCase.id;
        EXPECT_EQ(choice->event, QString::fromLatin1(testCase.event)) << testCase.id;
        EXPECT_EQ(choice->payload, QString::fromLatin1(testCase.payload)) << testCase.id;
        EXPECT_EQ(choice->showAndFocus, testCase.showAndFocus) << testCase.id;
    }
    for (const char* ignored : {"tray_emails", "tray_agents", "nav_customers", "NAV_INBOX", ""})
        EXPECT_FALSE(menuChoiceFor(QString::fromLatin1(ignored)).has_value()) << ignored;
}
