#include "SingleInstance.h"

#include "core/HostLog.h"
#include "shell/HandOver.h"
#include "shell/InstanceNames.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#include <sddl.h>
#endif

namespace norva {

namespace {

constexpr int connectAttemptsMilliseconds = 3000;
constexpr int answerWaitMilliseconds = 3000;
constexpr int handOverAttempts = 3;
constexpr int slowPeerMilliseconds = 10000;

#ifdef Q_OS_WIN
// The account's SID as text ("S-1-5-21-…") for a process token.
QString tokenUser(HANDLE token)
{
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray buffer(int(size), Qt::Uninitialized);
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        return QString();
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
        return QString();
    const QString sid = QString::fromWCharArray(text);
    LocalFree(text);
    return sid;
}

QString processUser(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return QString();
    HANDLE token = nullptr;
    QString user;
    if (OpenProcessToken(process, TOKEN_QUERY, &token)) {
        user = tokenUser(token);
        CloseHandle(token);
    }
    CloseHandle(process);
    return user;
}
#endif

QString currentUser()
{
#ifdef Q_OS_WIN
    return processUser(GetCurrentProcessId());
#elif defined(Q_OS_UNIX)
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USER");
#endif
}

// Copies on another display of the same user are separate programs, as they are in another
// Windows session.
InstanceIdentity identityOf(const QString& applicationId)
{
#ifdef Q_OS_WIN
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return {applicationId, currentUser(), QString::number(session)};
#else
    return {applicationId, currentUser(), qEnvironmentVariable("WAYLAND_DISPLAY", qEnvironmentVariable("DISPLAY"))};
#endif
}

// The per-user runtime directory is private to the user (0700) where the platform has one.
QString instanceDirectory()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

// The user at the other end of a connected socket: the client for the server, the server for the client.
QString peerUser([[maybe_unused]] const QLocalSocket& socket, [[maybe_unused]] bool peerIsServer)
{
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return QString();
    return QString::number(credentials.uid);
#elif defined(Q_OS_WIN)
    ULONG processId = 0;
    const auto pipe = reinterpret_cast<HANDLE>(socket.socketDescriptor());
    const BOOL known = peerIsServer ? GetNamedPipeServerProcessId(pipe, &processId)
                                    : GetNamedPipeClientProcessId(pipe, &processId);
    return known ? processUser(processId) : QString();
#else
    return currentUser();  // the server's access option already limits it to this user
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
    const InstanceIdentity identity = identityOf(applicationId);
    const QString key = instanceKey(identity);
#ifdef Q_OS_WIN
    m_socketPath = windowsPipeName(identity);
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
    // The running copy may be busy for a moment; a copy that does not answer at all is still
    // running, and a second program on the same profile would fight it for its storage.
    const QByteArray frame =
        encodeHandOverFrame(handOverIdentifier, encodeHandOverText(workingDirectory, arguments));
    for (int attempt = 1; attempt <= handOverAttempts; ++attempt) {
        if (handOver(frame))
            return Role::HandedOver;
        qCWarning(hostLog).noquote() << "Single instance: the running copy did not take the hand-over (attempt"
                                     << attempt << "of" << handOverAttempts << ")";
        QThread::msleep(500);
    }
    return Role::Unreachable;
}

bool SingleInstance::handOver(const QByteArray& frame) const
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
    if (!isSameUser(peerUser(socket, true), currentUser())) {
        qCWarning(hostLog) << "Single instance: the local server belongs to another user; nothing handed over";
        return false;
    }
    socket.write(frame);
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
    if (!isSameUser(peerUser(*socket, false), currentUser())) {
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
