#include "Origins.h"

namespace norva {

QString originOf(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    QString origin = url.scheme().toLower() + QStringLiteral("://") + url.host().toLower();
    if (url.port() != -1)
        origin += QLatin1Char(':') + QString::number(url.port());
    return origin;
}

}  // namespace norva
