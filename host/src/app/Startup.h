#pragma once

#include "HostRuntime.h"

namespace norva {

// Host modules in the order they start.
QList<HostModule> hostModules();

// The set-up hook: runs once, after the modules and the main window exist and
// before the event loop delivers anything to the page.
QList<SetupStep> setupSteps();

}  // namespace norva
