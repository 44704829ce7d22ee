#pragma once

namespace norva {

class HostRuntime;

// The built-in read and event operations the page may use: application facts,
// events between pages and the host, and window queries about the calling window.
void registerBuiltInCommands(HostRuntime& host);

}  // namespace norva
