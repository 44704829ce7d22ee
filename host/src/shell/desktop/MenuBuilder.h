#pragma once

#include "shell/MenuModel.h"
#include "shell/TrayState.h"

#include <functional>

class QMenu;
class QMenuBar;

namespace norva {

class StandardActions;

// Receives the id of every chosen id-bearing entry.
using ChoiceCallback = std::function<void(const QString& entryId)>;

QMenuBar* buildMenuBar(const MenuTexts& texts, const ChoiceCallback& choose, const StandardActions& standard);

struct TrayMenu {
    QMenu* menu = nullptr;
    TrayState::Handles statusLines;
};

TrayMenu buildTrayMenu(const MenuTexts& texts, const ChoiceCallback& choose, const StandardActions& standard);

}  // namespace norva
