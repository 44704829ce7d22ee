#include "core/PermissionSet.h"

#include <gtest/gtest.h>

using namespace norva;

TEST(PermissionSet, MainWindowGetsReadAndEventOperationsAndHostCommandsOnly)
{
    struct Case {
        const char* command;
        bool allowed;
    };
    const Case cases[] = {
        {"plugin:app|version", true},
        {"plugin:app|identifier", true},
        {"plugin:deep-link|get_current", true},
        {"plugin:event|listen", true},
        {"plugin:event|emit_to", true},
        {"plugin:shell|open", true},
        {"plugin:window|is_visible", true},
        {"plugin:window|toggle_maximize", true},
        {"plugin:tray|set_tooltip", true},
        {"plugin:path|join", true},
        {"plugin:secure-store|getItem", true},
        {"plugin:secure-store|clear", true},
        // Host commands are the dispatcher's business.
        {"set_menu_texts", true},
        {"open_terms_window", true},
        {"open_auth_session", true},
        // Nothing that creates, moves, resizes or closes windows.
        {"plugin:window|create", false},
        {"plugin:window|set_size", false},
        {"plugin:window|set_position", false},
        {"plugin:window|close", false},
        {"plugin:window|hide", false},
        {"plugin:webview|create_webview_window", false},
        // No updates, no process control, no other families.
        {"plugin:updater|check", false},
        {"plugin:updater|download_and_install", false},
        {"plugin:process|exit", false},
        {"plugin:process|restart", false},
        {"plugin:shell|execute", false},
        {"plugin:fs|read_file", false},
        // Malformed built-in names.
        {"plugin:app", false},
        {"plugin:app|", false},
        {"plugin:|version", false},
        {"plugin:App|version", false},
        {"plugin:secure-store|getitem", false},
        {"", false},
    };
    const PermissionSet permissions = PermissionSet::mainWindow();
    for (const Case& test : cases)
        EXPECT_EQ(permissions.allows(QString::fromLatin1(test.command)), test.allowed) << test.command;
}
