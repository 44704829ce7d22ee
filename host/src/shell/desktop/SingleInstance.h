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
// arguments over that socket and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        First,       // this copy receives hand-overs
        HandedOver,  // another copy took our arguments: end with code 0
        Alone,       // another copy holds the lock but could not be reached: start without receiving
    };

    explicit SingleInstance(const QString& applicationId, QObject* parent = nullptr);
    ~SingleInstance() override;

    Role start(const QString& workingDirectory, const QStringList& arguments);

signals:
    void secondStart(const QString& workingDirectory, const QStringList& arguments);

private:
    bool handOver(const QString& workingDirectory, const QStringList& arguments) const;
    void listen();
    void handleConnection(QLocalSocket* socket);

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

}  // namespace norva
