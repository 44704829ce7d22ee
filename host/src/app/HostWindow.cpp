#include "HostWindow.h"

#include <QWebEnginePage>
#include <QWebEngineView>

namespace norva {

HostWindow::HostWindow(const WindowOptions& options, QWebEnginePage* page, QWidget* parent)
    : QMainWindow(parent), m_label(options.label)
{
    setObjectName(options.label);
    setWindowTitle(options.title);
    m_view = new QWebEngineView(this);
    page->setParent(m_view);
    m_view->setPage(page);
    setCentralWidget(m_view);
    setMinimumSize(options.minimumInnerSize);
    resize(options.innerSize);
}

void HostWindow::showAndFocus()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

}  // namespace norva
