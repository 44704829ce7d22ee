#include "ContentSecurityPolicy.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <array>

namespace norva {

ServiceDomains ServiceDomains::defaults()
{
    return ServiceDomains{
        QStringLiteral("api.norva.ai"),
        QStringLiteral("norva.ai"),
        QStringLiteral("api.norva.app"),
        QStringLiteral("norva.app"),
    };
}

ContentSecurityPolicy::ContentSecurityPolicy(ServiceDomains domains, QStringList scriptHashes)
    : m_domains(std::move(domains)), m_scriptHashes(std::move(scriptHashes))
{
}

QString ContentSecurityPolicy::forNonce(const QString& nonce) const
{
    const QStringList connectSources{
        QStringLiteral("'self'"),
        QStringLiteral("http://localhost:*"),
        QStringLiteral("http://127.0.0.1:*"),
        QStringLiteral("https://") + m_domains.primaryApiHost,
        QStringLiteral("https://*.") + m_domains.primaryDomain,
        QStringLiteral("wss://*.") + m_domains.primaryDomain,
        QStringLiteral("https://") + m_domains.secondApiHost,
        QStringLiteral("https://*.") + m_domains.secondDomain,
        QStringLiteral("wss://*.") + m_domains.secondDomain,
    };
    QStringList styleSources{QStringLiteral("'self'"), QStringLiteral("'unsafe-inline'")};
    if (!nonce.isEmpty())
        styleSources << QStringLiteral("'nonce-%1'").arg(nonce);
    QStringList scriptSources{
        QStringLiteral("'self'"),
        QStringLiteral("'unsafe-inline'"),
        QStringLiteral("http://localhost:*"),
        QStringLiteral("http://127.0.0.1:*"),
    };
    scriptSources << m_scriptHashes;

    const QStringList directives{
        QStringLiteral("default-src 'self'"),
        QStringLiteral("connect-src ") + connectSources.join(QLatin1Char(' ')),
        QStringLiteral("img-src 'self' data: https:"),
        QStringLiteral("style-src ") + styleSources.join(QLatin1Char(' ')),
        QStringLiteral("script-src ") + scriptSources.join(QLatin1Char(' ')),
    };
    return directives.join(QStringLiteral("; "));
}

QString newNonce()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof(words));
    return QString::fromLatin1(bytes.toBase64());
}

QString scriptHashSource(QByteArrayView source)
{
    const QByteArray digest = QCryptographicHash::hash(source, QCryptographicHash::Sha256);
    return QStringLiteral("'sha256-%1'").arg(QString::fromLatin1(digest.toBase64()));
}

namespace {

QByteArray escapeAttribute(const QString& value)
{
    QString escaped = value.toHtmlEscaped();  // &, <, >, "
    return escaped.toUtf8();
}

}  // namespace

QByteArray writePolicyIntoHtml(const QByteArray& html, const QString& policy, const QString& nonce)
{
    QByteArray page = html;
    page.replace(QByteArray(noncePlaceholder), nonce.toLatin1());

    const QByteArray meta =
        "<meta http-equiv=\"Content-Security-Policy\" content=\"" + escapeAttribute(policy) + "\">";

    static const QRegularExpression headTag(QStringLiteral("<head(\\s[^>]*)?>"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Matching on Latin-1 keeps byte offsets equal to character offsets.
    const QRegularExpressionMatch head = headTag.match(QString::fromLatin1(page));
    if (head.hasMatch()) {
        page.insert(head.capturedEnd(), meta);
        return page;
    }
    // A page without <head> still gets its policy before any other content.
    static const QRegularExpression htmlTag(QStringLiteral("<html(\\s[^>]*)?>"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch root = htmlTag.match(QString::fromLatin1(page));
    const QByteArray wrapped = "<head>" + meta + "</head>";
    page.insert(root.hasMatch() ? root.capturedEnd() : 0, wrapped);
    return page;
}

}  // namespace norva
