// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstance, "kx20.instance", QtWarningMsg)

namespace {

// "raise <mode>" and "raised <mode>", each on a line of its own; a copy without a mode sends the
// word alone.
constexpr char kRequest[] = "raise";
constexpr char kAnswer[] = "raised";
constexpr qsizetype kMaxMode = 16;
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

// $XDG_CACHE_HOME when it is an absolute path, else ~/.cache (the home folder from $HOME or,
// without it, from the user database); empty when there is no home folder.
QString CacheHome()
{
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (QDir::isAbsolutePath(cache))
        return QDir::cleanPath(cache);
    QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home)) {
        const struct passwd* pw = ::getpwuid(::geteuid());
        home = pw != nullptr ? QFile::decodeName(pw->pw_dir) : QString();
    }
    return QDir::isAbsolutePath(home) ? QDir::cleanPath(home) + QStringLiteral("/.cache")
                                      : QString();
}

// Creates the folders of `path` that are missing, each with mode 0700.
bool MakeFolders(const QByteArray& path)
{
    for (qsizetype slash = path.indexOf('/', 1); slash != -1;
         slash = path.indexOf('/', slash + 1)) {
        if (::mkdir(path.left(slash).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

// The folder `path`, created 0700 when missing, is this user's alone: a folder (never a link
// followed), owned by this user, in a parent that others cannot rename it in, and writable by
// nobody else. A folder of this user that others may only read is closed to 0700.
bool OwnFolder(const QByteArray& path)
{
    struct stat parent {};
    const QByteArray above = path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1));
    if (::stat(above.constData(), &parent) != 0 ||
        (parent.st_uid != ::geteuid() && parent.st_uid != 0) ||
        ((parent.st_mode & 022) != 0 && (parent.st_mode & S_ISVTX) == 0))
        return false;
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 022) != 0)
        return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return ::access(path.constData(), W_OK | X_OK) == 0;
}

QByteArray Line(const char* word, const QString& mode)
{
    QByteArray line(word);
    if (!mode.isEmpty())
        line += ' ' + mode.toLatin1();
    return line + '\n';
}

// The mode after `word` in a line "word" or "word mode"; nothing when the line is neither or
// the mode is not one short word of letters.
std::optional<QString> ModeAfter(const QByteArray& line, const char* word)
{
    const QByteArray trimmed = line.trimmed();
    if (trimmed == word)
        return QString();
    const QByteArray prefix = QByteArray(word) + ' ';
    if (!trimmed.startsWith(prefix))
        return std::nullopt;
    const QByteArray mode = trimmed.mid(prefix.size());
    if (mode.isEmpty() || mode.size() > kMaxMode ||
        !std::all_of(mode.begin(), mode.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }))
        return std::nullopt;
    return QString::fromLatin1(mode);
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
    // Never a name in the shared temporary folder: another user could create it first.
    const QString cache = CacheHome();
    if (cache.isEmpty() || !MakeFolders(QFile::encodeName(cache)))
        return {};
    const QString fallback = cache + QLatin1Char('/') + name;
    return OwnFolder(QFile::encodeName(fallback)) ? fallback : QString();
}

CInstanceGuard::Result CInstanceGuard::Acquire(int answerTimeoutMs)
{
    if (m_pLockFile)
        return Result::Primary;

    const QString dir = RuntimeDirectory(m_name);
    if (dir.isEmpty()) {
        qCWarning(lcInstance,
                  "no private folder for the single-copy guard (neither $XDG_RUNTIME_DIR "
                  "nor a cache folder of this user's own): running without it");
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

CInstanceGuard::Ask CInstanceGuard::AskRunningCopy(const QDeadlineTimer& deadline)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (socket.state() != QLocalSocket::ConnectedState &&
        !socket.waitForConnected(Remaining(deadline)))
        return Ask::Unreachable;

    socket.write(Line(kRequest, m_mode));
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
    const std::optional<QString> running = ModeAfter(socket.readLine(kMaxLine), kAnswer);
    if (!running)
        return Ask::Silent;
    m_runningMode = *running;
    return Ask::Answered;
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
    const std::optional<QString> mode = ModeAfter(socket->readLine(kMaxLine), kRequest);
    if (!mode) {
        socket->disconnectFromServer();
        return;
    }
    m_waiting.push_back({socket, *mode});
    if (m_fnRaise)
        ServeWaiting();
}

void CInstanceGuard::ServeWaiting()
{
    std::vector<Waiting> waiting;
    waiting.swap(m_waiting);
    for (const Waiting& request : waiting) {
        const QPointer<QLocalSocket>& socket = request.socket;
        if (socket.isNull() || socket->state() != QLocalSocket::ConnectedState)
            continue;
        if (!m_fnRaise) {
            m_waiting.push_back(request);
            continue;
        }
        m_fnRaise(request.mode);
        qCDebug(lcInstance, "raise request served");
        // The handler may run events; the sender may have gone meanwhile.
        if (socket.isNull())
            continue;
        socket->write(Line(kAnswer, m_mode));
        // Flushes the answer, then closes; the socket deletes itself on disconnected.
        socket->disconnectFromServer();
    }
}

void CInstanceGuard::SetRaiseHandler(RaiseHandler handler)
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
