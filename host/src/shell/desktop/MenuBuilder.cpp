#include "MenuBuilder.h"

#include "StandardActions.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace norva {

namespace {

void addEntries(QMenu* menu, const QList<MenuEntry>& entries, const ChoiceCallback& choose,
                const StandardActions& standard, QHash<QString, QAction*>* byId = nullptr)
{
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Kind::Standard:
            if (QAction* action = standard.create(entry.standard, menu))
                menu->addAction(action);
            break;
        case MenuEntry::Kind::Item: {
            auto* action = new QAction(entry.label, menu);
            action->setObjectName(entry.id);
            action->setEnabled(entry.enabled);
            // Labels are the user's language, never mnemonics: "&" is shown as it stands.
            action->setText(QString(entry.label).replace(QLatin1Char('&'), QStringLiteral("&&")));
            if (!entry.accelerator.isEmpty())
                action->setShortcut(QKeySequence(entry.accelerator, QKeySequence::PortableText));
            QObject::connect(action, &QAction::triggered, action, [choose, id = entry.id] { choose(id); });
            menu->addAction(action);
            if (byId)
                byId->insert(entry.id, action);
            break;
        }
        }
    }
}

}  // namespace

QMenuBar* buildMenuBar(const MenuTexts& texts, const ChoiceCallback& choose, const StandardActions& standard)
{
    auto* bar = new QMenuBar;
    for (const MenuDefinition& definition : applicationMenuDefinition(texts)) {
        QMenu* menu = bar->addMenu(QString(definition.title).replace(QLatin1Char('&'), QStringLiteral("&&")));
        addEntries(menu, definition.entries, choose, standard);
    }
    return bar;
}

TrayMenu buildTrayMenu(const MenuTexts& texts, const ChoiceCallback& choose, const StandardActions& standard)
{
    TrayMenu tray;
    tray.menu = new QMenu;
    QHash<QString, QAction*> byId;
    addEntries(tray.menu, trayMenuDefinition(texts), choose, standard, &byId);
    tray.statusLines = {byId.value(QString::fromLatin1(trayStatusIds::emails)),
                        byId.value(QString::fromLatin1(trayStatusIds::drafts)),
                        byId.value(QString::fromLatin1(trayStatusIds::agents))};
    return tray;
}

}  // namespace norva
