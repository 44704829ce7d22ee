#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace norva {

// How a navigation of the app's window came about, as the web engine reports it.
enum class NavigationKind { LinkClicked, Typed, FormSubmitted, BackForward, Reload, Other, Redirect };

enum class NavigationDecision {
    Allow,
    Refuse,
    OpenExternally,  // refused here, handed to the system's handler instead
};

// The app's window shows only the app: its own origins load, a link the user follows to the web,
// mail or phone leaves for the system's handler, everything else (other origins, file:, data:,
// redirects, forms, unknown schemes) stays where it is.
class NavigationPolicy {
public:
    explicit NavigationPolicy(QStringList trustedOrigins);

    bool isTrusted(const QUrl& url) const;
    NavigationDecision mainFrame(const QUrl& url, NavigationKind kind) const;
    // window.open and target="_blank": the app never opens a second window of its own.
    NavigationDecision newWindow(const QUrl& url, bool userInitiated) const;

private:
    QStringList m_trustedOrigins;
};

}  // namespace norva
