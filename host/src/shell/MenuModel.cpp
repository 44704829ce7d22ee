#include "MenuModel.h"

#include "core/AppConfiguration.h"

namespace norva {

MenuEntry MenuEntry::item(const QString& id, const QString& label, const QString& accelerator)
{
    MenuEntry entry;
    entry.kind = Kind::Item;
    entry.id = id;
    entry.label = label;
    entry.accelerator = accelerator;
    return entry;
}

MenuEntry MenuEntry::standardEntry(StandardEntry standard)
{
    MenuEntry entry;
    entry.kind = Kind::Standard;
    entry.standard = standard;
    return entry;
}

MenuEntry MenuEntry::separator()
{
    return MenuEntry{};
}

MenuEntry MenuEntry::statusLine(const QString& id, const QString& label)
{
    MenuEntry entry = item(id, label);
    entry.enabled = false;
    return entry;
}

QList<MenuDefinition> applicationMenuDefinition(const MenuTexts& texts)
{
    using E = MenuEntry;
    using S = StandardEntry;
    return {
        {QString::fromLatin1(defaults::productName),
         {E::standardEntry(S::About), E::separator(),
          E::item(QStringLiteral("nav_settings"), texts.settings, QStringLiteral("Ctrl+,")),
          E::item(QStringLiteral("nav_ai_settings"), texts.aiSettings), E::separator(), E::standardEntry(S::Hide),
          E::standardEntry(S::HideOthers), E::standardEntry(S::ShowAll), E::separator(), E::standardEntry(S::Quit)}},
        {texts.file,
         {E::item(QStringLiteral("new_draft"), texts.newDraft, QStringLiteral("Ctrl+N")), E::separator(),
          E::standardEntry(S::CloseWindow)}},
        {texts.edit,
         {E::standardEntry(S::Undo), E::standardEntry(S::Redo), E::separator(), E::standardEntry(S::Cut),
          E::standardEntry(S::Copy), E::standardEntry(S::Paste), E::separator(), E::standardEntry(S::SelectAll)}},
        {texts.view,
         {E::item(QStringLiteral("nav_dashboard"), texts.dashboard, QStringLiteral("Ctrl+0")),
          E::item(QStringLiteral("nav_inbox"), texts.inbox, QStringLiteral("Ctrl+1")),
          E::item(QStringLiteral("nav_tasks"), texts.tasks, QStringLiteral("Ctrl+2")),
          E::item(QStringLiteral("nav_calendar"), texts.calendar, QStringLiteral("Ctrl+3")),
          E::item(QStringLiteral("nav_deals"), texts.deals, QStringLiteral("Ctrl+4")),
          E::item(QStringLiteral("nav_agents"), texts.aiControl, QStringLiteral("Ctrl+6")),
          E::item(QStringLiteral("nav_knowledge"), texts.knowledge, QStringLiteral("Ctrl+7")), E::separator(),
          E::item(QStringLiteral("toggle_sidebar"), texts.toggleSidebar, QStringLiteral("Ctrl+B")),
          E::item(QStringLiteral("command_palette"), texts.search, QStringLiteral("Ctrl+K"))}},
        {texts.window, {E::standardEntry(S::Minimize), E::separator(), E::standardEntry(S::ToggleFullScreen)}},
        {texts.help, {E::item(QStringLiteral("nav_guides"), QStringLiteral("Norva Guides"))}},
    };
}

QList<MenuEntry> trayMenuDefinition(const MenuTexts& texts)
{
    using E = MenuEntry;
    return {
        E::statusLine(QString::fromLatin1(trayStatusIds::emails), texts.noEmails),
        E::statusLine(QString::fromLatin1(trayStatusIds::drafts), texts.noDrafts),
        E::statusLine(QString::fromLatin1(trayStatusIds::agents), texts.agentsLoading),
        E::separator(),
        E::item(QStringLiteral("tray_open"), texts.openApp),
        E::separator(),
        E::item(QStringLiteral("tray_inbox"), texts.inbox),
        E::item(QStringLiteral("tray_tasks"), texts.tasks),
        E::item(QStringLiteral("tray_nav_agents"), texts.aiControl),
        E::item(QStringLiteral("tray_nav_settings"), texts.settings),
        E::separator(),
        E::standardEntry(StandardEntry::Quit),
    };
}

}  // namespace norva
