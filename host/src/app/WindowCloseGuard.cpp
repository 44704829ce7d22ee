#include "WindowCloseGuard.h"

#include <QCloseEvent>
#include <QWidget>

namespace norva {

WindowCloseGuard::WindowCloseGuard(std::function<bool()> quitting, QObject* parent)
    : QObject(parent), m_quitting(std::move(quitting))
{
}

bool WindowCloseGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close || m_quitting())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isWindow())
        return false;
    // Popups, menus and tool tips close as usual.
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    event->ignore();
    widget->hide();
    return true;
}

}  // namespace norva
