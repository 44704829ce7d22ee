#pragma once

#include "HostRuntime.h"

namespace norva {

// Restart and exit. Registered for the host's own use: the page's permission set
// does not include them.
HostModule processModule();

}  // namespace norva
