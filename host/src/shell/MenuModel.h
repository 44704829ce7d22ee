#pragma once

#include "MenuTexts.h"

#include <QList>
#include <QString>

namespace norva {

// Entries that belong to the window toolkit: their labels and shortcuts are the toolkit's,
// not ours, so they stay the same in every UI language.
enum class StandardEntry {
    About,
    Hide,
    HideOthers,
    ShowAll,
    Quit,
    CloseWindow,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    Minimize,
    ToggleFullScreen,
};

struct MenuEntry {
    enum class Kind { Item, Standard, Separator };

    Kind kind = Kind::Separator;
    QString id;           // Item only: what the choice handler receives
    QString label;        // Item only
    QString accelerator;  // Item only, portable QKeySequence text ("Ctrl" is Cmd on macOS)
    bool enabled = true;
    StandardEntry standard = StandardEntry::About;  // Standard only

    static MenuEntry item(const QString& id, const QString& label, const QString& accelerator = {});
    static MenuEntry standardEntry(StandardEntry entry);
    static MenuEntry separator();
    static MenuEntry statusLine(const QString& id, const QString& label);
};

struct MenuDefinition {
    QString title;
    QList<MenuEntry> entries;
};

// The About box shows the text version of the executable, not the package version.
inline constexpr auto aboutVersionText = "1.0.2";

// The six menus of the menu bar, in order.
QList<MenuDefinition> applicationMenuDefinition(const MenuTexts& texts);

// The tray menu: three status lines first, then Open, four shortcuts and Quit.
QList<MenuEntry> trayMenuDefinition(const MenuTexts& texts);

namespace trayStatusIds {
inline constexpr auto emails = "tray_emails";
inline constexpr auto drafts = "tray_drafts";
inline constexpr auto agents = "tray_agents";
}  // namespace trayStatusIds

}  // namespace norva
