#include "AssetServer.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace norva {

QByteArray freshStylesheetLinks(const QByteArray& html, const QString& token)
{
    static const QRegularExpression linkTag(QStringLiteral("<link\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression stylesheet(QStringLiteral("\\brel\\s*=\\s*[\"']?stylesheet\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression href(QStringLiteral("\\bhref\\s*=\\s*([\"'])([^\"']*)\\1"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Latin-1 keeps byte offsets equal to character offsets.
    const QString page = QString::fromLatin1(html);
    QString result;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator links = linkTag.globalMatch(page);
    while (links.hasNext()) {
        const QRegularExpressionMatch link = links.next();
        const QString tag = link.captured();
        const QRegularExpressionMatch address = href.match(tag);
        if (!stylesheet.match(tag).hasMatch() || !address.hasMatch())
            continue;
        const QString target = address.captured(2);
        // Only our own files: other origins are not served by this scheme.
        if (target.contains(QStringLiteral("//")) || target.contains(QLatin1Char(':')))
            continue;
        const QString marked = target + (target.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?'))
                               + QStringLiteral("v=") + token;
        result += QStringView(page).mid(copied, link.capturedStart() + address.capturedStart(2) - copied);
        result += marked;
        copied = link.capturedStart() + address.capturedEnd(2);
    }
    result += QStringView(page).mid(copied);
    return result.toLatin1();
}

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
        response.body = freshStylesheetLinks(response.body, QString::number(QRandomGenerator::system()->generate64(), 36));
    }
    return response;
}

}  // namespace norva
