#include "MenuChoice.h"

#include <array>

namespace norva {

namespace {

struct ChoiceRow {
    const char* id;
    const char* event;
    const char* payload;
    bool showAndFocus;
};

constexpr std::array<ChoiceRow, 17> choices{{
    {"nav_dashboard", "navigate-to", "/dashboard", true},
    {"nav_inbox", "navigate-to", "/inbox", true},
    {"tray_inbox", "navigate-to", "/inbox", true},
    {"nav_tasks", "navigate-to", "/tasks", true},
    {"tray_tasks", "navigate-to", "/tasks", true},
    {"nav_calendar", "navigate-to", "/calendar", true},
    {"nav_deals", "navigate-to", "/deals", true},
    {"nav_agents", "navigate-to", "/agents", true},
    {"tray_nav_agents", "navigate-to", "/agents", true},
    {"nav_knowledge", "navigate-to", "/knowledge", true},
    {"nav_guides", "navigate-to", "/guides", true},
    {"nav_settings", "navigate-to", "/settings", true},
    {"tray_nav_settings", "navigate-to", "/settings", true},
    {"nav_ai_settings", "navigate-to", "/settings/ai", true},
    {"new_draft", "app-action", "new-draft", true},
    // The page handles these in place; bringing the window forward would steal focus.
    {"toggle_sidebar", "app-action", "toggle-sidebar", false},
    {"command_palette", "app-action", "command-palette", false},
}};

}  // namespace

std::optional<MenuChoice> menuChoiceFor(const QString& entryId)
{
    if (entryId == QLatin1String("tray_open"))
        return MenuChoice{{}, {}, true};
    for (const ChoiceRow& row : choices) {
        if (entryId == QLatin1String(row.id))
            return MenuChoice{QString::fromLatin1(row.event), QString::fromLatin1(row.payload), row.showAndFocus};
    }
    return std::nullopt;
}

}  // namespace norva
