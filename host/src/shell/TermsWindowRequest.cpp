#include "TermsWindowRequest.h"

#include <QRegularExpression>
#include <QUuid>

namespace norva {

QString newTermsWindowLabel()
{
    return QStringLiteral("terms-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::optional<QUrl> parseAbsoluteUrl(const QString& text, QString* error)
{
    auto fail = [error](const QString& message) -> std::optional<QUrl> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    static const QRegularExpression schemePrefix(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    const QString trimmed = text.trimmed();
    if (!schemePrefix.match(trimmed).hasMatch())
        return fail(QStringLiteral("relative URL without a base"));

    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return fail(url.errorString());
    const QString scheme = url.scheme();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.host().isEmpty())
        return fail(QStringLiteral("empty host"));
    return url;
}

}  // namespace norva
