#pragma once

#include "MenuStateLog.h"
#include "StandardActions.h"
#include "shell/MenuTexts.h"
#include "shell/TrayState.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QMenu;
class QSystemTrayIcon;

namespace norva {

class HostRuntime;

// The native menu, the tray icon with its menu and the choice handler they share. One per
// process, owned by the host runtime.
class DesktopShell : public QObject {
    Q_OBJECT

public:
    static DesktopShell& of(HostRuntime& host);
    ~DesktopShell() override;

    // Builds a complete new menu bar and puts it on the main window in place of the old one.
    std::optional<QString> installMenu(const MenuTexts& texts);
    // Builds the tray menu, attaches it to the icon and points the tray state at its status lines.
    std::optional<QString> installTrayMenu(const MenuTexts& texts);
    void updateTrayStats(const QString& emailsLabel, const QString& draftsLabel, const QString& agentsLabel);
    // A desktop notification from the tray icon (task reminders); clicking it opens the tasks.
    std::optional<QString> showNotification(const QString& title, const QString& body);

    void handleChoice(const QString& entryId);
    // Removes the tray icon and ends the process with code 0.
    void quit();

    QSystemTrayIcon* trayIcon() const { return m_trayIcon; }
    TrayState& trayState() { return m_trayState; }

private:
    explicit DesktopShell(HostRuntime& host);
    void createTrayIcon();
    void recordState() const;

    HostRuntime& m_host;
    StandardActions m_standardActions;
    MenuStateLog m_stateLog = MenuStateLog::fromEnvironment();
    TrayState m_trayState;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QPointer<QMenu> m_trayMenu;
};

}  // namespace norva
