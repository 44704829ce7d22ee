#include "DeepLinkRouter.h"

#include "app/HostRuntime.h"
#include "app/HostWindow.h"
#include "core/HostLog.h"
#include "shell/DeepLinks.h"

#include <QJsonArray>
#include <QMutexLocker>

namespace norva {

DeepLinkRouter& DeepLinkRouter::of(HostRuntime& host)
{
    if (auto* existing = host.findChild<DeepLinkRouter*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new DeepLinkRouter(host);
}

DeepLinkRouter::DeepLinkRouter(HostRuntime& host) : QObject(&host), m_host(host)
{
    host.dispatcher().registerCommand(
        QStringLiteral("plugin:deep-link|get_current"), {}, [this](const CommandCall&, const CommandReply& reply) {
            const QStringList addresses = current();
            reply.resolve(addresses.isEmpty() ? QJsonValue() : QJsonArray::fromStringList(addresses));
        });
}

void DeepLinkRouter::acceptArguments(const QStringList& arguments)
{
    const std::optional<QString> address = deepLinkFromArguments(arguments);
    if (!address)
        return;
    {
        const QMutexLocker lock(&m_mutex);
        m_current = {*address};
    }
    const QStringList addresses{*address};
    emit newUrl(encodeNewUrlPayload(addresses));
    m_host.emitToAll(QString::fromLatin1(newUrlEvent), QJsonArray::fromStringList(addresses));
}

QStringList DeepLinkRouter::current() const
{
    const QMutexLocker lock(&m_mutex);
    return m_current;
}

void DeepLinkRouter::handleSecondStart(const QString& /*workingDirectory*/, const QStringList& arguments)
{
    acceptArguments(arguments);
    showMainWindow();
    if (const std::optional<QString> address = firstDeepLinkArgument(arguments)) {
        qCInfo(hostLog).noquote() << "Single-instance deep link argv:" << shortenAddressForLog(*address);
        m_host.emitTo(m_host.configuration().mainWindow.label, QString::fromLatin1(deepLinkEvent), *address);
        return;
    }
    qCInfo(hostLog).noquote()
        << QStringLiteral("Single-instance invocation without deep link (args=%1)").arg(arguments.size());
}

void DeepLinkRouter::handleNewUrl(const QByteArray& payload)
{
    qCInfo(hostLog).noquote() << QStringLiteral("Received deep link event (%1 bytes)").arg(payload.size());
    HostWindow* window = m_host.mainWindow();
    if (!window)
        return;
    const QString event = QString::fromLatin1(deepLinkEvent);
    if (const std::optional<QStringList> addresses = parseNewUrlPayload(payload)) {
        for (const QString& address : *addresses) {
            qCInfo(hostLog).noquote() << "Forwarding deep link URL:" << shortenAddressForLog(address);
            m_host.emitTo(window->label(), event, address);
        }
    } else {
        qCWarning(hostLog).noquote() << "Deep link payload was not a JSON array; forwarding legacy payload format";
        m_host.emitTo(window->label(), event, QString::fromUtf8(payload));
    }
    window->showAndFocus();
}

void DeepLinkRouter::showMainWindow()
{
    if (HostWindow* window = m_host.mainWindow())
        window->showAndFocus();
}

}  // namespace norva
