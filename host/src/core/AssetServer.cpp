#include "AssetServer.h"

namespace norva {

AssetServer::AssetServer(AssetTable assets, ContentSecurityPolicy policy, Reader reader, NonceSource nonces)
    : m_assets(std::move(assets)), m_policy(std::move(policy)), m_reader(std::move(reader)),
      m_nonces(std::move(nonces))
{
}

AssetResponse AssetServer::respond(const QString& requestPath) const
{
    const std::optional<AssetEntry> entry = m_assets.resolve(requestPath);
    if (!entry)
        return AssetResponse{};

    AssetResponse response{true, entry->contentType, m_reader(entry->resourcePath)};
    if (entry->isHtml()) {
        const QString nonce = m_nonces();
        response.body = writePolicyIntoHtml(response.body, m_policy.forNonce(nonce), nonce);
    }
    return response;
}

}  // namespace norva
