#include "InstanceNames.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace norva {

QString instanceKey(const InstanceIdentity& identity)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString key = QStringLiteral("%1-%2-%3").arg(identity.applicationId, identity.user, identity.session);
    key.replace(unsafe, QStringLiteral("_"));
    constexpr qsizetype longest = 200;
    if (key.size() <= longest)
        return key;
    // Cutting would drop the session and let two sessions share one copy: keep a digest of it all.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    return key.left(longest - digest.size() - 1) + QLatin1Char('-') + digest;
}

QString windowsPipeName(const InstanceIdentity& identity)
{
    return QStringLiteral("\\\\.\\pipe\\") + instanceKey(identity);
}

bool isSameUser(const QString& peerUser, const QString& currentUser)
{
    return !peerUser.isEmpty() && peerUser == currentUser;
}

}  // namespace norva
