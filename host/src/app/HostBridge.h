#pragma once

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWebEnginePage;

namespace norva {

class CommandDispatcher;

// The one object the page sees over the web channel. Calls carry the per-process
// key; they are accepted only while the page shows one of the app's own origins.
class HostBridge : public QObject {
    Q_OBJECT

public:
    HostBridge(QString windowLabel, QWebEnginePage* page, QStringList trustedOrigins,
               const CommandDispatcher& dispatcher, QObject* parent = nullptr);

    Q_INVOKABLE void invoke(const QString& key, int callId, const QString& command, const QString& argumentsJson);

    // Host → page: delivered to the page's __NORVA_HOST__.listen handlers.
    void sendEvent(const QString& event, const QJsonValue& payload);

signals:
    void replied(int callId, bool ok, const QString& resultJson);
    void hostEvent(const QString& event, const QString& payloadJson);

private:
    bool showsTrustedOrigin() const;
    void answer(int callId, bool ok, const QJsonValue& result);

    QString m_windowLabel;
    QPointer<QWebEnginePage> m_page;
    QStringList m_trustedOrigins;
    const CommandDispatcher& m_dispatcher;
};

}  // namespace norva
