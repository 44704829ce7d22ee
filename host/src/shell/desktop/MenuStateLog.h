#pragma once

#include <QString>

class QMenu;
class QMenuBar;

namespace norva {

// Observability for desktop tests, like the shell-open log: with NORVA_MENU_STATE_LOG=<file>
// set, every change of the native menu or the tray menu appends one JSON line describing both
// as the widgets show them (titles, entry texts, shortcuts, enabled states). Test builds only
// (NORVA_TEST_HOOKS).
class MenuStateLog {
public:
    static MenuStateLog fromEnvironment();

    void record(const QMenuBar* menuBar, const QMenu* trayMenu, bool trayVisible) const;

private:
    QString m_path;
};

}  // namespace norva
