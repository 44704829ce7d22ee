#include "HostBridge.h"

#include "core/CommandDispatcher.h"
#include "core/Origins.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEnginePage>

namespace norva {

namespace {

// Values travel wrapped in a one-item list so that any JSON value, including
// plain text and null, makes a valid document.
QString encodeValue(const QJsonValue& value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

}  // namespace

HostBridge::HostBridge(QString windowLabel, QWebEnginePage* page, QStringList trustedOrigins,
                       const CommandDispatcher& dispatcher, QObject* parent)
    : QObject(parent), m_windowLabel(std::move(windowLabel)), m_page(page),
      m_trustedOrigins(std::move(trustedOrigins)), m_dispatcher(dispatcher)
{
}

void HostBridge::invoke(const QString& key, int callId, const QString& command, const QString& argumentsJson)
{
    if (!showsTrustedOrigin()) {
        answer(callId, false, QStringLiteral("host calls are accepted only from the application's own pages"));
        return;
    }
    QJsonObject arguments;
    if (!argumentsJson.isEmpty()) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(argumentsJson.toUtf8(), &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
            answer(callId, false, QStringLiteral("the arguments of %1 must be one record").arg(command));
            return;
        }
        arguments = document.object();
    }

    const QPointer<HostBridge> self(this);
    m_dispatcher.dispatch(key, CommandCall{m_windowLabel, command, arguments}, [self, callId](CommandOutcome outcome) {
        // Handlers may answer from a worker thread: the reply always leaves from the bridge's thread.
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, callId, outcome = std::move(outcome)] {
                if (self)
                    self->answer(callId, outcome.ok, outcome.ok ? outcome.value : QJsonValue(outcome.error));
            },
            Qt::QueuedConnection);
    });
}

void HostBridge::sendEvent(const QString& event, const QJsonValue& payload)
{
    // Events can carry sign-in tokens (deep links): only an app document may hear them.
    if (!showsTrustedOrigin())
        return;
    emit hostEvent(event, encodeValue(payload));
}

bool HostBridge::showsTrustedOrigin() const
{
    return m_page && m_trustedOrigins.contains(originOf(m_page->url()));
}

void HostBridge::answer(int callId, bool ok, const QJsonValue& result)
{
    emit replied(callId, ok, encodeValue(result));
}

}  // namespace norva
