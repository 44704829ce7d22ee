#pragma once

namespace norva {

class HostRuntime;

// set_menu_texts, update_tray_stats, show_notification and open_terms_window.
void registerHostCommands(HostRuntime& host);

}  // namespace norva
