#include "HostWindow.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace norva {

HostWindow::HostWindow(const WindowOptions& options, QWebEngineProfile* profile, QWidget* parent)
    : QMainWindow(parent), m_label(options.label)
{
    setObjectName(options.label);
    setWindowTitle(options.title);
    m_view = new QWebEngineView(this);
    m_view->setPage(new QWebEnginePage(profile, m_view));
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
