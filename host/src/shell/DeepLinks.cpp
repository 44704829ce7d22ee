#include "DeepLinks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace norva {

QString shortenAddressForLog(const QString& address)
{
    qsizetype end = address.size();
    for (const QChar cut : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype index = address.indexOf(cut);
        if (index >= 0 && index < end)
            end = index;
    }
    return address.left(end);
}

std::optional<QString> deepLinkFromArguments(const QStringList& arguments)
{
    if (arguments.size() != 2)
        return std::nullopt;
    const QString& candidate = arguments.at(1);
    const QUrl url(candidate, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String(deepLinkScheme), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return candidate;
}

std::optional<QString> firstDeepLinkArgument(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument.size() >= 8 && argument.startsWith(QLatin1String(deepLinkPrefix), Qt::CaseSensitive))
            return argument;
    }
    return std::nullopt;
}

std::optional<QStringList> parseNewUrlPayload(const QByteArray& payload)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList addresses;
    for (const QJsonValue& value : document.array()) {
        if (!value.isString())
            return std::nullopt;
        addresses.append(value.toString());
    }
    return addresses;
}

QByteArray encodeNewUrlPayload(const QStringList& addresses)
{
    return QJsonDocument(QJsonArray::fromStringList(addresses)).toJson(QJsonDocument::Compact);
}

}  // namespace norva
