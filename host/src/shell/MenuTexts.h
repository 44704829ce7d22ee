#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace norva {

// The 21 localised labels of the native menu and the tray menu. The UI sends a new record
// whenever its language changes; the host starts with the Danish one.
struct MenuTexts {
    QString settings;
    QString aiSettings;
    QString file;
    QString newDraft;
    QString edit;
    QString view;
    QString dashboard;
    QString inbox;
    QString tasks;
    QString calendar;
    QString deals;
    QString aiControl;
    QString knowledge;
    QString toggleSidebar;
    QString search;
    QString window;
    QString help;
    QString openApp;
    QString noEmails;
    QString noDrafts;
    QString agentsLoading;

    bool operator==(const MenuTexts&) const = default;
};

MenuTexts danishMenuTexts();

// Every key must be present and hold text; other keys are ignored. On failure `error` names
// the first offending key, e.g. "missing field `window`".
std::optional<MenuTexts> parseMenuTexts(const QJsonValue& record, QString* error);

}  // namespace norva
