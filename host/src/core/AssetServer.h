#pragma once

#include "AssetTable.h"
#include "ContentSecurityPolicy.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace norva {

struct AssetResponse {
    bool found = false;
    QByteArray contentType;
    QByteArray body;
};

// Gives every same-origin stylesheet link a per-response query ("?v=<token>"). Qt 6.4's
// engine hangs the page when a stylesheet of this scheme is reused from its memory cache by
// the next document (a reload, a navigation to "/login"); a fresh address is never reused.
// The asset lookup ignores the query.
QByteArray freshStylesheetLinks(const QByteArray& html, const QString& token);

// Answers a request path from the asset table. HTML gets a fresh nonce and the
// policy on every response; everything else is served as stored.
class AssetServer {
public:
    using Reader = std::function<QByteArray(const QString& resourcePath)>;
    using NonceSource = std::function<QString()>;

    AssetServer(AssetTable assets, ContentSecurityPolicy policy, Reader reader, NonceSource nonces = newNonce);

    AssetResponse respond(const QString& requestPath) const;
    // The next HTML response carries this policy (the injected scripts' hashes changed).
    void setPolicy(ContentSecurityPolicy policy) { m_policy = std::move(policy); }

private:
    AssetTable m_assets;
    ContentSecurityPolicy m_policy;
    Reader m_reader;
    NonceSource m_nonces;
};

}  // namespace norva
