#include "DesktopShell.h"

#include "MenuBuilder.h"
#include "app/HostRuntime.h"
#include "app/HostWindow.h"
#include "core/HostLog.h"
#include "shell/MenuChoice.h"

#include <QAction>
#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QThread>

namespace norva {

namespace {

// The tray host (a panel, or an XEmbed tray on a bare X server) may still be starting.
constexpr int trayHostWaitMilliseconds = 2000;

bool waitForTrayHost()
{
    QElapsedTimer timer;
    timer.start();
    while (!QSystemTrayIcon::isSystemTrayAvailable()) {
        if (timer.elapsed() > trayHostWaitMilliseconds)
            return false;
        QThread::msleep(50);
    }
    return true;
}

}  // namespace

DesktopShell& DesktopShell::of(HostRuntime& host)
{
    if (auto* existing = host.findChild<DesktopShell*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new DesktopShell(host);
}

DesktopShell::DesktopShell(HostRuntime& host)
    : QObject(&host), m_host(host), m_standardActions([this] { quit(); }, [&host] { return host.mainWindow(); })
{
    createTrayIcon();
}

DesktopShell::~DesktopShell()
{
    // A tray menu has no parent widget to take it along.
    delete m_trayMenu.data();
}

void DesktopShell::createTrayIcon()
{
    m_trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/norva-shell/icons/tray-icon@2x.png")), this);
    m_trayIcon->setObjectName(QStringLiteral("main"));
    // The menu opens on either button; the right button shows the context menu by itself.
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && m_trayMenu)
            m_trayMenu->popup(QCursor::pos());
    });
    if (!waitForTrayHost()) {
        qCWarning(hostLog).noquote() << "No notification area found; the main window stays the way to the program";
        if (HostWindow* window = m_host.mainWindow())
            window->showAndFocus();
    }
    // A reminder's notification leads to the task list, as the tray's own "Tasks" entry does.
    connect(m_trayIcon, &QSystemTrayIcon::messageClicked, this, [this] { handleChoice(QStringLiteral("tray_tasks")); });
    m_trayIcon->show();
}

std::optional<QString> DesktopShell::installMenu(const MenuTexts& texts)
{
    HostWindow* window = m_host.mainWindow();
    if (!window)
        return QStringLiteral("the main window does not exist");
    // setMenuBar deletes the previous bar together with its actions.
    window->setMenuBar(buildMenuBar(
        texts, [this](const QString& id) { handleChoice(id); }, m_standardActions));
    recordState();
    return std::nullopt;
}

std::optional<QString> DesktopShell::installTrayMenu(const MenuTexts& texts)
{
    TrayMenu tray = buildTrayMenu(
        texts, [this](const QString& id) { handleChoice(id); }, m_standardActions);
    tray.menu->setParent(nullptr);
    QPointer<QMenu> previous = m_trayMenu;
    m_trayIcon->setContextMenu(tray.menu);
    m_trayMenu = tray.menu;
    m_trayState.replaceHandles(tray.statusLines);
    if (previous)
        previous->deleteLater();
    recordState();
    return std::nullopt;
}

void DesktopShell::updateTrayStats(const QString& emailsLabel, const QString& draftsLabel, const QString& agentsLabel)
{
    m_trayState.updateCounters(emailsLabel, draftsLabel, agentsLabel);
    recordState();
}

std::optional<QString> DesktopShell::showNotification(const QString& title, const QString& body)
{
    if (!m_trayIcon || !m_trayIcon->isVisible() || !QSystemTrayIcon::supportsMessages())
        return QStringLiteral("Notifications are not available");
    m_trayIcon->showMessage(title, body, QSystemTrayIcon::Information, 10000);
    return std::nullopt;
}

void DesktopShell::handleChoice(const QString& entryId)
{
    const std::optional<MenuChoice> choice = menuChoiceFor(entryId);
    HostWindow* window = m_host.mainWindow();
    if (!choice || !window)
        return;
    if (!choice->event.isEmpty())
        m_host.emitTo(window->label(), choice->event, choice->payload);
    if (choice->showAndFocus)
        window->showAndFocus();
}

void DesktopShell::recordState() const
{
    HostWindow* window = m_host.mainWindow();
    m_stateLog.record(window ? window->menuBar() : nullptr, m_trayMenu, m_trayIcon->isVisible());
}

void DesktopShell::quit()
{
    m_trayIcon->hide();
    m_host.quit(0);
}

}  // namespace norva
