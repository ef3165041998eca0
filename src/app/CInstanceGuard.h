// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps the wizard to one copy per user. The first copy holds a lock file and listens on a local
// socket next to it; a later copy connects, asks the first to bring its window forward, waits for
// the answer and ends. Both files live in the user's runtime folder, or in a folder of the user's
// own in the cache folder. The request carries the later copy's mode and the answer the running
// copy's, so each can tell the user when the two differ.

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QDeadlineTimer;
class QLocalServer;
class QLocalSocket;
class QLockFile;

// "kx20.instance": debug messages are off unless enabled by a logging rule. The primary logs
// "listening on <path>", "raise handler set" and "raise request served" (after the handler ran).
Q_DECLARE_LOGGING_CATEGORY(lcInstance)

class CInstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Result {
        Primary,   // this copy holds the lock (or no guard could be set up): show the wizard
        Forwarded, // a running copy raised its window: end without showing one
        NoAnswer,  // a running copy holds the lock but did not answer in time
    };

    explicit CInstanceGuard(const QString& name = QStringLiteral("kx20-setup"),
                            QObject* parent = nullptr);
    ~CInstanceGuard() override;
    CInstanceGuard(const CInstanceGuard&) = delete;
    CInstanceGuard& operator=(const CInstanceGuard&) = delete;

    // This copy's mode, one word of letters such as "setup" or "service"; empty by default.
    // Set it before Acquire.
    void SetMode(const QString& mode) { m_mode = mode; }
    QString Mode() const { return m_mode; }

    // Takes the lock and listens, or asks the copy holding it to raise its window. A secondary
    // waits at most `answerTimeoutMs` in all. Never blocks once this copy is the primary.
    Result Acquire(int answerTimeoutMs = 2000);

    // After Forwarded: the mode the running copy answered with (empty when it gave none).
    QString RunningMode() const { return m_runningMode; }

    // Called on the primary for every raise request, with the mode of the copy that asked
    // (empty when it gave none). Requests that arrive before a handler is set wait (for a bounded
    // time) and are served from the event loop once one is set.
    using RaiseHandler = std::function<void(const QString& requesterMode)>;
    void SetRaiseHandler(RaiseHandler handler);

    // True when this copy is the primary and its socket is accepting requests.
    bool IsListening() const { return m_pServer != nullptr; }
    QString SocketPath() const { return m_socketPath; }

    // The private folder that holds the lock and the socket: $XDG_RUNTIME_DIR when it is an
    // absolute path to a folder owned by this user and closed to others, otherwise <name> in the
    // user's cache folder ($XDG_CACHE_HOME or ~/.cache), created 0700 and used only when it is
    // this user's own and writable by nobody else. Empty when neither is usable.
    static QString RuntimeDirectory(const QString& name);

private:
    void Listen();
    void OnNewConnection();
    void OnRequest(QLocalSocket* socket);
    void ServeWaiting();
    enum class Ask { Answered, Unreachable, Silent };
    Ask AskRunningCopy(const QDeadlineTimer& deadline);

    struct Waiting {
        QPointer<QLocalSocket> socket;
        QString mode;
    };

    QString m_name;
    QString m_mode;
    QString m_runningMode;
    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_pLockFile;
    QLocalServer* m_pServer = nullptr;
    RaiseHandler m_fnRaise;
    std::vector<Waiting> m_waiting; // raise requests read, not yet answered
    int m_nClients = 0;
};
