#include "ShellOpenPolicy.h"

#include <QUrl>

#include <algorithm>

namespace norva {

bool isOpenableAddress(const QString& address)
{
    if (address.size() > maxOpenableAddressLength)
        return false;
    for (const QChar character : address) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7f)
            return false;
    }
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
    // A log line stays one line of readable length, whatever the address holds.
    constexpr qsizetype longest = 256;
    QString shown = address.left(std::min(end, longest));
    for (QChar& character : shown) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7f)
            character = QLatin1Char('_');
    }
    return end > longest ? shown + QStringLiteral("…") : shown;
}

}  // namespace norva
