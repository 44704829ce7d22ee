#pragma once

#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QUrl>

class QWebEnginePage;
class QWebEngineView;

namespace norva {

class HostBridge;

struct WindowOptions {
    QString label;
    QString title;
    QUrl url;
    QSize innerSize;
    QSize minimumInnerSize;
};

// A top-level window showing one web view. The host finds windows by label;
// closing any of them only hides it (see WindowCloseGuard).
class HostWindow : public QMainWindow {
    Q_OBJECT

public:
    // The window's view takes over the page.
    HostWindow(const WindowOptions& options, QWebEnginePage* page, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QWebEngineView* view() const { return m_view; }
    // Present only on windows that show the app's own pages.
    HostBridge* bridge() const { return m_bridge; }
    void setBridge(HostBridge* bridge) { m_bridge = bridge; }

    // Shows the window, restores it when minimised and gives it the focus.
    void showAndFocus();

private:
    QString m_label;
    QWebEngineView* m_view = nullptr;
    HostBridge* m_bridge = nullptr;
};

}  // namespace norva
