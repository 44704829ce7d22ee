#pragma once

#include <QObject>

#include <functional>

namespace norva {

// Window-event hook for the whole process: a close request on any top-level
// window hides it instead, so the program keeps running behind its tray icon.
// Only quitting lets windows really close.
class WindowCloseGuard : public QObject {
    Q_OBJECT

public:
    WindowCloseGuard(std::function<bool()> quitting, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_quitting;
};

}  // namespace norva
