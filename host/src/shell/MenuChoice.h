#pragma once

#include <QString>

#include <optional>

namespace norva {

// What a choice in the native menu or the tray menu asks of the host. The host itself never
// changes state on a choice: it tells the page and brings the main window forward.
struct MenuChoice {
    QString event;    // "navigate-to", "app-action", or empty for no event
    QString payload;  // sent as a JSON text
    bool showAndFocus = false;
};

// nullopt for ids that do nothing (status lines, toolkit entries, unknown ids).
std::optional<MenuChoice> menuChoiceFor(const QString& entryId);

}  // namespace norva
