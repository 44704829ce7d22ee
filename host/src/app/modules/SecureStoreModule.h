#pragma once

#include "HostRuntime.h"

namespace norva {

// "plugin:secure-store|…": the UI's protected session slot, kept in the system keychain
// under the application identifier.
HostModule secureStoreModule();

}  // namespace norva
