#include "Startup.h"

#include "HostWindow.h"
#include "modules/LogModule.h"
#include "modules/ProcessModule.h"
#include "modules/SecureStoreModule.h"
#include "modules/ShellModule.h"
#include "shell/desktop/ShellStartup.h"

namespace norva {

QList<HostModule> hostModules()
{
    // Order matters: the single-instance guard goes first so that a second start hands
    // over its arguments and exits before anything else happens; then shell, update
    // feed, process, deep link, log.
    return {
        singleInstanceModule(),
        shellModule(),
        processModule(),
        deepLinkModule(),
        logModule(),
        secureStoreModule(),
    };
}

namespace {

SetupStep showMainWindow()
{
    return SetupStep{QStringLiteral("show main window"), [](HostRuntime& host) -> std::optional<QString> {
                         HostWindow* window = host.mainWindow();
                         if (!window)
                             return QStringLiteral("the main window does not exist");
                         window->showAndFocus();
                         return std::nullopt;
                     }};
}

}  // namespace

QList<SetupStep> setupSteps()
{
    // Menu, tray menu and tray state come before showing the window; scheme
    // registration and the deep-link subscription after it.
    QList<SetupStep> steps = menuSetupSteps();
    steps << showMainWindow();
    steps << deepLinkSetupSteps();
    return steps;
}

}  // namespace norva
