#include "SingleInstance.h"

#include "core/HostLog.h"
#include "shell/HandOver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace norva {

namespace {

constexpr int connectAttemptsMilliseconds = 3000;
constexpr int answerWaitMilliseconds = 5000;
constexpr int slowPeerMilliseconds = 10000;

QString sanitised(QString text)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return text.replace(unsafe, QStringLiteral("_"));
}

// Identifier, user and graphical session: copies on another display of the same user are
// separate programs, as they would be in another Windows session.
QString instanceKey(const QString& applicationId)
{
    QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
#ifdef Q_OS_UNIX
    user = QString::number(::getuid());
#endif
    QString session = qEnvironmentVariable("WAYLAND_DISPLAY", qEnvironmentVariable("DISPLAY"));
#ifdef Q_OS_WIN
    session = qEnvironmentVariable("SESSIONNAME");
#endif
    return sanitised(QStringLiteral("%1-%2-%3").arg(applicationId, user, session));
}

// The per-user runtime directory is private to the user (0700) where the platform has one.
QString instanceDirectory()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

bool peerIsCurrentUser([[maybe_unused]] QLocalSocket* socket)
{
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
#else
    return true;  // the server's access option already limits it to this user
#endif
}

QByteArray answerBytes()
{
    QByteArray answer(4, Qt::Uninitialized);
    qToBigEndian<quint32>(1, answer.data());
    return answer;
}

}  // namespace

SingleInstance::SingleInstance(const QString& applicationId, QObject* parent) : QObject(parent)
{
    const QString key = instanceKey(applicationId);
#ifdef Q_OS_WIN
    m_socketPath = key;
#else
    m_socketPath = instanceDirectory() + QLatin1Char('/') + key + QStringLiteral(".sock");
#endif
    m_lock = std::make_unique<QLockFile>(instanceDirectory() + QLatin1Char('/') + key + QStringLiteral(".lock"));
    // Only a lock whose process is gone is stale, never one that is merely old.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::start(const QString& workingDirectory, const QStringList& arguments)
{
    if (m_lock->tryLock(0)) {
        listen();
        return Role::First;
    }
    return handOver(workingDirectory, arguments) ? Role::HandedOver : Role::Alone;
}

bool SingleInstance::handOver(const QString& workingDirectory, const QStringList& arguments) const
{
    QLocalSocket socket;
    // The first copy may hold the lock but not listen yet.
    const QDeadlineTimer deadline(connectAttemptsMilliseconds);
    while (true) {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(500))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    socket.write(encodeHandOverFrame(handOverIdentifier, encodeHandOverText(workingDirectory, arguments)));
    if (!socket.waitForBytesWritten(answerWaitMilliseconds))
        return false;
    // Wait until the first copy has taken the text, as a sent window message would.
    while (socket.bytesAvailable() < 4) {
        if (!socket.waitForReadyRead(answerWaitMilliseconds))
            return false;
    }
    return true;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left behind by a copy that crashed; the lock tells us no copy is running.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath)) {
        qCWarning(hostLog).noquote() << "Single instance: cannot listen for later starts:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            handleConnection(socket);
    });
}

void SingleInstance::handleConnection(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsCurrentUser(socket)) {
        socket->abort();
        return;
    }
    QTimer::singleShot(slowPeerMilliseconds, socket, [socket] { socket->abort(); });
    auto reader = std::make_shared<HandOverFrameReader>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
        const std::optional<HandOverFrame> frame = reader->feed(socket->readAll());
        if (reader->failed()) {
            socket->abort();
            return;
        }
        if (!frame)
            return;
        socket->write(answerBytes());
        socket->flush();
        socket->disconnectFromServer();
        // Frames with another identifier are answered and otherwise ignored.
        if (frame->identifier != handOverIdentifier)
            return;
        const HandOver handOver = decodeHandOverText(frame->data);
        emit secondStart(handOver.workingDirectory, handOver.arguments);
    });
}

}  // namespace norva
