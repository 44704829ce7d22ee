#include "NavigationPolicy.h"

#include "Origins.h"
#include "ShellOpenPolicy.h"

namespace norva {

NavigationPolicy::NavigationPolicy(QStringList trustedOrigins) : m_trustedOrigins(std::move(trustedOrigins)) {}

bool NavigationPolicy::isTrusted(const QUrl& url) const
{
    if (url.toString().size() > maxOpenableAddressLength)
        return false;
    const QString origin = originOf(url);
    return !origin.isEmpty() && m_trustedOrigins.contains(origin);
}

NavigationDecision NavigationPolicy::mainFrame(const QUrl& url, NavigationKind kind) const
{
    if (isTrusted(url))
        return NavigationDecision::Allow;
    // Only a followed link stands for the user's wish to go there; a redirect, a form post or a
    // history step to somewhere else is the page's doing, not the user's.
    if (kind == NavigationKind::LinkClicked && isOpenableAddress(url.toString(QUrl::FullyEncoded)))
        return NavigationDecision::OpenExternally;
    return NavigationDecision::Refuse;
}

NavigationDecision NavigationPolicy::newWindow(const QUrl& url, bool userInitiated) const
{
    if (userInitiated && isOpenableAddress(url.toString(QUrl::FullyEncoded)))
        return NavigationDecision::OpenExternally;
    return NavigationDecision::Refuse;
}

}  // namespace norva
