#pragma once

#include "app/HostRuntime.h"

namespace norva {

// Goes first among the modules: a later start hands its arguments to the running copy and
// ends here with code 0.
HostModule singleInstanceModule();

// Records a deep link the program was started with (the page is not told: it does not exist yet).
HostModule deepLinkModule();

// Before the main window is shown: the native menu from the Danish texts with its choice
// handler, the tray menu and its status lines, and the host commands.
QList<SetupStep> menuSetupSteps();

// After the main window is shown: the URL scheme registration and the deep-link listener.
QList<SetupStep> deepLinkSetupSteps();

}  // namespace norva
