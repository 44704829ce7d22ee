#pragma once

#include "core/NavigationPolicy.h"

#include <QPointer>
#include <QWebEnginePage>

#include <functional>

class QWebChannel;
class QWebEngineNewWindowRequest;

namespace norva {

// The page of the app's own window. It stays on the app's origins (see NavigationPolicy), hands
// the links a user follows elsewhere to the system's handler, and carries the host channel only
// while it shows an app document, so no other document ever sees the transport.
class AppPage : public QWebEnginePage {
    Q_OBJECT

public:
    using ExternalOpener = std::function<void(const QUrl& url)>;

    AppPage(QWebEngineProfile* profile, NavigationPolicy policy, ExternalOpener openExternally,
            QObject* parent = nullptr);

    void setHostChannel(QWebChannel* channel);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    void handleNewWindow(QWebEngineNewWindowRequest& request);
    void attachChannelFor(const QUrl& url);
    void follow(NavigationDecision decision, const QUrl& url);

    NavigationPolicy m_policy;
    ExternalOpener m_openExternally;
    QPointer<QWebChannel> m_channel;
};

}  // namespace norva
