#pragma once

#include "shell/MenuModel.h"

#include <functional>

class QAction;
class QObject;
class QWidget;

namespace norva {

// The toolkit's own commands (About, Quit, Close Window, the edit commands, …) with the
// toolkit's labels and shortcuts. They act on whatever window or field has the focus.
class StandardActions {
public:
    StandardActions(std::function<void()> quit, std::function<QWidget*()> mainWindow);

    // nullptr when the toolkit offers no such command on this platform (Hide, Hide Others
    // and Show All exist only on macOS).
    QAction* create(StandardEntry entry, QObject* parent) const;

private:
    void showAbout() const;

    std::function<void()> m_quit;
    std::function<QWidget*()> m_mainWindow;
};

}  // namespace norva
