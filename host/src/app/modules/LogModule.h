#pragma once

#include "HostRuntime.h"

namespace norva {

// Adds the log file in the per-user log directory to the standard output.
HostModule logModule();

}  // namespace norva
