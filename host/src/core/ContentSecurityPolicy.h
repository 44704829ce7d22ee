#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace norva {

// The service's two domains and their API hosts, which connect-src must reach.
struct ServiceDomains {
    QString primaryApiHost;
    QString primaryDomain;
    QString secondApiHost;
    QString secondDomain;

    static ServiceDomains defaults();
};

// The web view's policy: five directives in a fixed order, extended per HTML
// response by that response's nonce (style-src) and the hashes of the host's
// injected scripts (script-src).
class ContentSecurityPolicy {
public:
    ContentSecurityPolicy() = default;
    ContentSecurityPolicy(ServiceDomains domains, QStringList scriptHashes);

    QString forNonce(const QString& nonce) const;

private:
    ServiceDomains m_domains;
    QStringList m_scriptHashes;
};

inline constexpr char noncePlaceholder[] = "__NORVA_NONCE__";

// 16 random bytes from the system source, base64 encoded.
QString newNonce();

// A CSP hash source for a script body: 'sha256-<base64>'.
QString scriptHashSource(QByteArrayView source);

// Writes the policy as the first element of <head> and the nonce in place of every
// placeholder. The policy must arrive as markup because this Qt version cannot set
// response headers from a scheme handler.
QByteArray writePolicyIntoHtml(const QByteArray& html, const QString& policy, const QString& nonce);

}  // namespace norva
