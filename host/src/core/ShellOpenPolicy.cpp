#include "ShellOpenPolicy.h"

#include <QUrl>

namespace norva {

bool isOpenableAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        return !url.host().isEmpty();
    if (scheme == QStringLiteral("mailto") || scheme == QStringLiteral("tel"))
        return !url.path().isEmpty();
    return false;
}

QString addressForLog(const QString& address)
{
    qsizetype end = address.size();
    for (const QChar separator : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype position = address.indexOf(separator);
        if (position >= 0 && position < end)
            end = position;
    }
    return address.left(end);
}

}  // namespace norva
