#include "app/CInstanceGuard.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstance, "kx20.instance", QtWarningMsg)

namespace {

constexpr char kRequest[] = "raise\n";
constexpr char kAnswer[] = "raised";
constexpr qint64 kMaxLine = 64;
// Pause between attempts while the lock holder is not (yet) listening.
constexpr int kRetryMs = 20;
// A connection that has not been answered by then is dropped; its sender gave up long ago.
constexpr int kClientLifetimeMs = 10000;
constexpr int kMaxClients = 16;

int Remaining(const QDeadlineTimer& deadline)
{
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, 60000));
}

// A folder that only this user can enter and that this user can write into.
bool IsPrivateFolder(const struct stat& st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

} // namespace

CInstanceGuard::CInstanceGuard(const QString& name, QObject* parent) : QObject(parent), m_name(name)
{
}

CInstanceGuard::~CInstanceGuard()
{
    // Close the server first: closing removes the socket file, which must happen while the lock
    // is still ours, or it could remove the socket of a copy that started after us.
    if (m_pServer != nullptr) {
        m_pServer->close();
        delete m_pServer;
        m_pServer = nullptr;
    }
    if (m_pLockFile)
        m_pLockFile->unlock();
}

QString CInstanceGuard::RuntimeDirectory(const QString& name)
{
    struct stat st {};
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(xdg)) {
        const QByteArray native = QFile::encodeName(xdg);
        if (::stat(native.constData(), &st) == 0 && IsPrivateFolder(st) &&
            ::access(native.constData(), W_OK | X_OK) == 0)
            return QDir::cleanPath(xdg);
    }

    const QString fallback = QDir::tempPath() + QLatin1Char('/') + name + QLatin1Char('-') +
                             QString::number(::geteuid());
    const QByteArray native = QFile::encodeName(fallback);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    // lstat: a symbolic link planted under this name is never followed.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return {};
    if (::access(native.constData(), W_OK | X_OK) != 0)
        return {};
    return fallback;
}

CInstanceGuard::Result CInstanceGuard::Acquire(int answerTimeoutMs)
{
    if (m_pLockFile)
        return Result::Primary;

    const QString dir = RuntimeDirectory(m_name);
    if (dir.isEmpty()) {
        qCWarning(lcInstance, "no private runtime folder: running without the single-copy guard");
        return Result::Primary;
    }
    m_lockPath = dir + QLatin1Char('/') + m_name + QStringLiteral(".lock");
    m_socketPath = dir + QLatin1Char('/') + m_name + QStringLiteral(".socket");

    auto lock = std::make_unique<QLockFile>(m_lockPath);
    // A live holder is never stale; QLockFile removes the lock of a holder that has died.
    lock->setStaleLockTime(0);

    const int timeoutMs = std::max(answerTimeoutMs, 0);
    const QDeadlineTimer deadline(timeoutMs);
    const int maxAttempts = timeoutMs / kRetryMs + 2;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        if (lock->tryLock(0)) {
            m_pLockFile = std::move(lock);
            Listen();
            return Result::Primary;
        }
        if (lock->error() != QLockFile::LockFailedError) {
            qCWarning(lcInstance, "cannot create %s: running without the single-copy guard",
                      qUtf8Printable(m_lockPath));
            return Result::Primary;
        }
        // Another copy holds the lock. It may not be listening yet, or it may just have ended:
        // then try the lock again.
        switch (AskRunningCopy(deadline)) {
        case Ask::Answered:
            return Result::Forwarded;
        case Ask::Silent:
            return Result::NoAnswer;
        case Ask::Unreachable:
            break;
        }
        if (deadline.hasExpired())
            break;
        QThread::msleep(std::min(kRetryMs, Remaining(deadline)));
    }
    return Result::NoAnswer;
}

CInstanceGuard::Ask CInstanceGuard::AskRunningCopy(const QDeadlineTimer& deadline) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (socket.state() != QLocalSocket::ConnectedState &&
        !socket.waitForConnected(Remaining(deadline)))
        return Ask::Unreachable;

    socket.write(kRequest);
    while (socket.bytesToWrite() > 0 && socket.state() == QLocalSocket::ConnectedState &&
           !deadline.hasExpired())
        socket.waitForBytesWritten(Remaining(deadline));

    while (!socket.canReadLine()) {
        if (socket.state() != QLocalSocket::ConnectedState)
            return Ask::Unreachable; // the holder closed without answering: it is ending
        if (deadline.hasExpired() || socket.bytesAvailable() > kMaxLine)
            return Ask::Silent;
        socket.waitForReadyRead(Remaining(deadline));
    }
    return socket.readLine(kMaxLine).trimmed() == kAnswer ? Ask::Answered : Ask::Silent;
}

void CInstanceGuard::Listen()
{
    // The lock is ours, so a socket file left here belongs to a copy that died.
    QLocalServer::removeServer(m_socketPath);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_socketPath)) {
        qCWarning(lcInstance, "cannot listen on %s: %s", qUtf8Printable(m_socketPath),
                  qUtf8Printable(server->errorString()));
        delete server;
        return;
    }
    connect(server, &QLocalServer::newConnection, this, &CInstanceGuard::OnNewConnection);
    m_pServer = server;
    qCDebug(lcInstance, "listening on %s", qUtf8Printable(m_socketPath));
}

void CInstanceGuard::OnNewConnection()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        if (m_nClients >= kMaxClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_nClients;
        connect(socket, &QObject::destroyed, this, [this] { --m_nClients; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnRequest(socket); });
        QTimer::singleShot(kClientLifetimeMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            OnRequest(socket);
    }
}

void CInstanceGuard::OnRequest(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLine) {
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    // One request per connection.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    if (socket->readLine(kMaxLine).trimmed() != "raise") {
        socket->disconnectFromServer();
        return;
    }
    m_waiting.emplace_back(socket);
    if (m_fnRaise)
        ServeWaiting();
}

void CInstanceGuard::ServeWaiting()
{
    std::vector<QPointer<QLocalSocket>> waiting;
    waiting.swap(m_waiting);
    for (const QPointer<QLocalSocket>& socket : waiting) {
        if (socket.isNull() || socket->state() != QLocalSocket::ConnectedState)
            continue;
        if (!m_fnRaise) {
            m_waiting.push_back(socket);
            continue;
        }
        m_fnRaise();
        qCDebug(lcInstance, "raise request served");
        // The handler may run events; the sender may have gone meanwhile.
        if (socket.isNull())
            continue;
        socket->write(kAnswer);
        socket->write("\n");
        // Flushes the answer, then closes; the socket deletes itself on disconnected.
        socket->disconnectFromServer();
    }
}

void CInstanceGuard::SetRaiseHandler(std::function<void()> handler)
{
    m_fnRaise = std::move(handler);
    if (!m_fnRaise)
        return; // requests wait again until a handler is set
    qCDebug(lcInstance, "raise handler set");
    // Served from the event loop, so a handler set before the window is shown does not run
    // inside this call.
    if (!m_waiting.empty())
        QMetaObject::invokeMethod(this, &CInstanceGuard::ServeWaiting, Qt::QueuedConnection);
}
