#include "MenuStateLog.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>

namespace norva {

namespace {

QJsonArray describeEntries(const QMenu* menu)
{
    QJsonArray entries;
    if (!menu)
        return entries;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            entries.append(QStringLiteral("—"));
            continue;
        }
        entries.append(QJsonObject{
            {QStringLiteral("id"), action->objectName()},
            {QStringLiteral("text"), action->text()},
            {QStringLiteral("shortcut"), action->shortcut().toString(QKeySequence::PortableText)},
            {QStringLiteral("enabled"), action->isEnabled()},
        });
    }
    return entries;
}

}  // namespace

MenuStateLog MenuStateLog::fromEnvironment()
{
    MenuStateLog log;
#ifdef NORVA_TEST_HOOKS
    log.m_path = qEnvironmentVariable("NORVA_MENU_STATE_LOG");
#endif
    return log;
}

void MenuStateLog::record(const QMenuBar* menuBar, const QMenu* trayMenu, bool trayVisible) const
{
    if (m_path.isEmpty())
        return;
    QJsonArray menus;
    if (menuBar) {
        for (const QAction* action : menuBar->actions()) {
            menus.append(QJsonObject{{QStringLiteral("title"), action->text()},
                                     {QStringLiteral("entries"), describeEntries(action->menu())}});
        }
    }
    const QJsonObject state{
        {QStringLiteral("menuBar"), menus},
        {QStringLiteral("tray"), describeEntries(trayMenu)},
        {QStringLiteral("trayVisible"), trayVisible},
    };
    QFile file(m_path);
    if (file.open(QIODevice::Append))
        file.write(QJsonDocument(state).toJson(QJsonDocument::Compact) + '\n');
}

}  // namespace norva
