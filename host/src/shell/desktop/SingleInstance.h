#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace norva {

// One running copy per user and session. The first copy holds a lock file and listens on a
// local socket that only its own user may open; a later copy hands its working directory and
// arguments over that socket, to a server of its own user only, and ends. Runs before the web
// engine starts, so a later copy never touches the running copy's profile.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        First,        // this copy receives hand-overs
        HandedOver,   // another copy took our arguments: end with code 0
        Unreachable,  // another copy runs but did not take them: end, never start a second program
    };

    explicit SingleInstance(const QString& applicationId, QObject* parent = nullptr);
    ~SingleInstance() override;

    Role start(const QString& workingDirectory, const QStringList& arguments);

signals:
    void secondStart(const QString& workingDirectory, const QStringList& arguments);

private:
    bool handOver(const QByteArray& frame) const;
    void listen();
    void handleConnection(QLocalSocket* socket);

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

}  // namespace norva
