#pragma once

#include "HostRuntime.h"

namespace norva {

// "plugin:shell|open" for http, https, mailto and tel addresses, and the script that
// routes target="_blank" links through it.
HostModule shellModule();

}  // namespace norva
