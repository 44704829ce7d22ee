#include "AppPage.h"

#include "core/HostLog.h"
#include "core/ShellOpenPolicy.h"

#include <QWebChannel>
#include <QWebEngineNewWindowRequest>

namespace norva {

namespace {

NavigationKind kindOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return NavigationKind::LinkClicked;
    case QWebEnginePage::NavigationTypeTyped:
        return NavigationKind::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return NavigationKind::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return NavigationKind::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return NavigationKind::Reload;
    case QWebEnginePage::NavigationTypeRedirect:
        return NavigationKind::Redirect;
    case QWebEnginePage::NavigationTypeOther:
        break;
    }
    return NavigationKind::Other;
}

}  // namespace

AppPage::AppPage(QWebEngineProfile* profile, NavigationPolicy policy, ExternalOpener openExternally, QObject* parent)
    : QWebEnginePage(profile, parent), m_policy(std::move(policy)), m_openExternally(std::move(openExternally))
{
    connect(this, &QWebEnginePage::newWindowRequested, this, &AppPage::handleNewWindow);
    // Whatever way a document arrives, the transport follows what the page now shows.
    connect(this, &QWebEnginePage::urlChanged, this, &AppPage::attachChannelFor);
}

void AppPage::setHostChannel(QWebChannel* channel)
{
    m_channel = channel;
    attachChannelFor(url());
}

void AppPage::attachChannelFor(const QUrl& url)
{
    QWebChannel* wanted = m_policy.isTrusted(url) ? m_channel.data() : nullptr;
    if (webChannel() != wanted)
        setWebChannel(wanted);
}

bool AppPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Frames inside an app document are bound by its content-security policy.
    if (!isMainFrame)
        return true;
    const NavigationDecision decision = m_policy.mainFrame(url, kindOf(type));
    if (decision == NavigationDecision::Allow) {
        attachChannelFor(url);
        return true;
    }
    follow(decision, url);
    return false;
}

void AppPage::handleNewWindow(QWebEngineNewWindowRequest& request)
{
    // Not opening the request leaves it unanswered: no window appears.
    follow(m_policy.newWindow(request.requestedUrl(), request.isUserInitiated()), request.requestedUrl());
}

void AppPage::follow(NavigationDecision decision, const QUrl& url)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    if (decision == NavigationDecision::OpenExternally && m_openExternally) {
        m_openExternally(url);
        return;
    }
    qCWarning(hostLog).noquote() << "refused to show" << addressForLog(address) << "in the app's window";
}

}  // namespace norva
