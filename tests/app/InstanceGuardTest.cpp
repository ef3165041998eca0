// SPDX-License-Identifier: GPL-3.0-or-later
// The single-copy guard seen from outside: every copy is a separate process with a private
// runtime folder, as a user would start them.

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "support/OtherUser.h"

namespace {

// Start-up of one program, generous enough for sanitizer builds on a loaded machine.
constexpr int kStartMs = 10000;
const QString kLockName = QStringLiteral("kx20-setup.lock");
const QString kSocketName = QStringLiteral("kx20-setup.socket");

// One started program and everything it has printed so far.
struct Copy {
    QProcess process;
    QByteArray out;
    QByteArray err;

    void Drain()
    {
        out += process.readAllStandardOutput();
        err += process.readAllStandardError();
    }

    // Waits until `text` shows up in stdout (or stderr), the program ends, or `ms` pass.
    bool WaitFor(const QByteArray& text, int ms, bool inStdout = false)
    {
        const QDeadlineTimer deadline(ms);
        for (int round = 0; round < 100000; ++round) {
            Drain();
            if ((inStdout ? out : err).contains(text))
                return true;
            if (process.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            process.waitForReadyRead(int(std::min<qint64>(50, deadline.remainingTime())));
        }
        return false;
    }

    bool WaitFinished(int ms)
    {
        const bool finished = process.waitForFinished(ms);
        Drain();
        return finished;
    }

    bool Running() const { return process.state() != QProcess::NotRunning; }
};

QProcessEnvironment BaseEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kx20.instance.debug=true"));
    env.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    return env;
}

// Leaves a socket file with nobody listening on it, as a crashed server does.
bool MakeDeadSocket(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (size_t(native.size()) >= sizeof(addr.sun_path))
        return false;
    std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return bound;
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class GuardFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_runtime.isValid()); }

    void TearDown() override
    {
        for (const auto& copy : m_copies) {
            if (copy->Running()) {
                copy->process.kill();
                copy->process.waitForFinished(3000);
            }
        }
    }

    QString RuntimePath(const QString& name) const { return m_runtime.filePath(name); }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = BaseEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        return env;
    }

    Copy& Start(const QString& program, const QStringList& args = {})
    {
        return StartWith(program, args, Environment());
    }

    Copy& StartWith(const QString& program, const QStringList& args, const QProcessEnvironment& env)
    {
        m_copies.push_back(std::make_unique<Copy>());
        Copy& copy = *m_copies.back();
        copy.process.setProcessEnvironment(env);
        copy.process.start(program, args);
        EXPECT_TRUE(copy.process.waitForStarted(kStartMs)) << program.toStdString();
        return copy;
    }

    QTemporaryDir m_runtime;
    std::vector<std::unique_ptr<Copy>> m_copies;
};

// --- Against each program that uses the guard -----------------------------------------------

struct Binary {
    const char* name;
    const char* path;
    bool isPeer; // the test peer also prints what happens on stdout
};

void PrintTo(const Binary& binary, std::ostream* os)
{
    *os << binary.name;
}

class InstanceGuardTest : public GuardFixture, public ::testing::WithParamInterface<Binary> {
protected:
    void SetUp() override
    {
        GuardFixture::SetUp();
        if (!QFileInfo(QString::fromUtf8(GetParam().path)).isExecutable())
            GTEST_SKIP() << GetParam().path << " is not built";
    }

    Copy& StartCopy() { return Start(QString::fromUtf8(GetParam().path)); }

    // A copy is ready for requests once its raise handler is set.
    Copy& StartPrimary()
    {
        Copy& primary = StartCopy();
        EXPECT_TRUE(primary.WaitFor("raise handler set", kStartMs)) << primary.err.toStdString();
        return primary;
    }

    // Starts a second copy: it must end quickly, without becoming primary, after `primary`
    // has served its request.
    void ExpectForwardedTo(Copy& primary)
    {
        QElapsedTimer clock;
        clock.start();
        Copy& second = StartCopy();
        ASSERT_TRUE(second.WaitFinished(kStartMs));
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.process.exitCode(), 0) << second.err.toStdString();
        EXPECT_FALSE(second.err.contains("listening on")) << second.err.toStdString();

        EXPECT_TRUE(primary.WaitFor("raise request served", 2000)) << primary.err.toStdString();
        EXPECT_TRUE(primary.Running());
        if (GetParam().isPeer) {
            EXPECT_TRUE(second.out.contains("forwarded"));
            EXPECT_TRUE(primary.WaitFor("raise", 2000, true));
        }
    }
};

TEST_P(InstanceGuardTest, SecondCopyAsksTheFirstToRaiseAndEnds)
{
    Copy& primary = StartPrimary();
    ASSERT_FALSE(HasFailure());
    ExpectForwardedTo(primary);
    // The socket is the user's own.
    EXPECT_EQ(ModeOf(RuntimePath(kSocketName)) & 077, 0u);
}

TEST_P(InstanceGuardTest, CopyKilledWithLeftoversDoesNotBlockANewStart)
{
    Copy& killed = StartPrimary();
    ASSERT_FALSE(HasFailure());
    killed.process.kill(); // SIGKILL: nothing is cleaned up
    ASSERT_TRUE(killed.WaitFinished(3000));
    ASSERT_TRUE(QFileInfo::exists(RuntimePath(kLockName)));
    ASSERT_TRUE(QFileInfo::exists(RuntimePath(kSocketName)));

    Copy& successor = StartPrimary();
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(successor.err.contains("listening on"));
    ExpectForwardedTo(successor);
}

TEST_P(InstanceGuardTest, StaleSocketWithoutLockDoesNotBlockANewStart)
{
    ASSERT_TRUE(MakeDeadSocket(RuntimePath(kSocketName)));
    ASSERT_FALSE(QFileInfo::exists(RuntimePath(kLockName)));

    Copy& primary = StartPrimary();
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(primary.err.contains("listening on"));
    ExpectForwardedTo(primary);
}

INSTANTIATE_TEST_SUITE_P(Programs, InstanceGuardTest,
                         ::testing::Values(Binary{"peer", KX20_GUARD_PEER_BIN, true},
                                           Binary{"wizard", KX20_SETUP_BIN, false}),
                         [](const ::testing::TestParamInfo<Binary>& info) {
                             return std::string(info.param.name);
                         });

// --- The wizard started again, in the same or in the other mode ------------------------------

struct ModeCase {
    const char* name;
    QStringList primaryArgs;
    QStringList secondArgs;
    const char* secondSays;  // on stderr; nullptr: nothing about modes
    const char* primaryLogs; // the running wizard's log line when it showed its notice
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class WizardModeTest : public GuardFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(WizardModeTest, ACopyInTheOtherModeRaisesTheWizardAndBothSayItMustCloseFirst)
{
    const ModeCase& c = GetParam();
    const QString wizard = QString::fromUtf8(KX20_SETUP_BIN);
    if (!QFileInfo(wizard).isExecutable())
        GTEST_SKIP() << KX20_SETUP_BIN << " is not built";
    Copy& primary = Start(wizard, c.primaryArgs);
    ASSERT_TRUE(primary.WaitFor("raise handler set", kStartMs)) << primary.err.toStdString();

    Copy& second = Start(wizard, c.secondArgs);
    ASSERT_TRUE(second.WaitFinished(kStartMs));
    EXPECT_EQ(second.process.exitCode(), 0) << second.err.toStdString();
    ASSERT_TRUE(primary.WaitFor("raise request served", 2000)) << primary.err.toStdString();
    EXPECT_TRUE(primary.Running());
    if (c.secondSays != nullptr) {
        EXPECT_TRUE(second.err.contains(c.secondSays)) << second.err.toStdString();
        EXPECT_TRUE(primary.err.contains(c.primaryLogs)) << primary.err.toStdString();
    } else {
        EXPECT_FALSE(second.err.contains("mode")) << second.err.toStdString();
        EXPECT_FALSE(primary.err.contains("told the user")) << primary.err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wizard, WizardModeTest,
    ::testing::Values(
        ModeCase{"SetupThenService",
                 {},
                 {QStringLiteral("service")},
                 "a wizard in setup mode is running; service mode needs that wizard closed first",
                 "told the user that service mode needs this wizard closed"},
        ModeCase{"ServiceThenSetup",
                 {QStringLiteral("service")},
                 {},
                 "a wizard in service mode is running; setup mode needs that wizard closed first",
                 "told the user that setup mode needs this wizard closed"},
        ModeCase{"ServiceTwice",
                 {QStringLiteral("service")},
                 {QStringLiteral("/SERVICE")},
                 nullptr,
                 nullptr},
        ModeCase{"SetupTwice", {}, {}, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// --- Against the test peer, whose primary can be told to answer late or never ----------------

const QString kPeer = QStringLiteral(KX20_GUARD_PEER_BIN);

struct Outcome {
    const char* name;
    QStringList primaryArgs;
    bool stopPrimary; // SIGSTOP: the holder is alive but frozen
    int answerTimeoutMs;
    int exitCode;
};

void PrintTo(const Outcome& outcome, std::ostream* os)
{
    *os << outcome.name;
}

class SecondaryOutcomeTest : public GuardFixture, public ::testing::WithParamInterface<Outcome> {};

TEST_P(SecondaryOutcomeTest, SecondaryEndsWithinItsTimeout)
{
    const Outcome& c = GetParam();
    Copy& primary = Start(kPeer, c.primaryArgs);
    ASSERT_TRUE(primary.WaitFor("listening on", kStartMs)) << primary.err.toStdString();
    if (c.stopPrimary) {
        ASSERT_EQ(::kill(pid_t(primary.process.processId()), SIGSTOP), 0);
    }

    QElapsedTimer clock;
    clock.start();
    Copy& second =
        Start(kPeer, {QStringLiteral("--timeout-ms"), QString::number(c.answerTimeoutMs)});
    ASSERT_TRUE(second.WaitFinished(c.answerTimeoutMs + kStartMs));
    EXPECT_LT(clock.elapsed(), c.answerTimeoutMs + 1500);
    EXPECT_EQ(second.process.exitCode(), c.exitCode) << second.out.toStdString();
    EXPECT_FALSE(second.out.contains("primary"));
    if (c.exitCode == 0) {
        EXPECT_TRUE(primary.WaitFor("raise", 2000, true));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Peer, SecondaryOutcomeTest,
    ::testing::Values(
        // A request that arrives before the window exists is answered once the handler is set.
        Outcome{"HandlerSetLate",
                {QStringLiteral("--handler-delay-ms"), QStringLiteral("500")},
                false,
                3000,
                0},
        Outcome{"HandlerNeverSet", {QStringLiteral("--no-handler")}, false, 300, 2},
        Outcome{"PrimaryFrozen", {}, true, 300, 2}),
    [](const ::testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

class InstanceGuardPeerTest : public GuardFixture {};

// Copies started together: the one that wins the lock may not be listening yet when the others
// look for it; they must wait for it rather than give up or start a window of their own.
TEST_F(InstanceGuardPeerTest, CopiesStartedTogetherLeaveExactlyOnePrimary)
{
    constexpr int kCopies = 4;
    for (int i = 0; i < kCopies; ++i)
        Start(kPeer, {QStringLiteral("--timeout-ms"), QStringLiteral("5000")});

    int primaries = 0;
    Copy* primary = nullptr;
    for (const auto& copy : m_copies) {
        copy->WaitFor("\n", kStartMs, true);
        if (copy->out.startsWith("primary")) {
            ++primaries;
            primary = copy.get();
        } else {
            ASSERT_TRUE(copy->WaitFinished(kStartMs));
            EXPECT_EQ(copy->process.exitCode(), 0) << copy->out.toStdString();
            EXPECT_TRUE(copy->out.contains("forwarded"));
        }
    }
    ASSERT_EQ(primaries, 1);
    for (int round = 0; round < 40 && primary->out.count("raise") < kCopies - 1; ++round) {
        primary->process.waitForReadyRead(50);
        primary->Drain();
    }
    EXPECT_EQ(primary->out.count("raise"), kCopies - 1);
}

// Without a usable $XDG_RUNTIME_DIR the copies meet in a folder of the user's own in the cache
// folder, never under a name in the shared temporary folder.
struct Fallback {
    const char* name;
    const char* xdg;   // nullptr: unset; relative to the test folder when it does not start with /
    bool makeOpenDir;  // create `xdg` with mode 0755 first
    bool cacheHome;    // $XDG_CACHE_HOME set; otherwise ~/.cache of $HOME
    mode_t folderMode; // the guard's folder exists with this mode first; 0: it does not exist
};

void PrintTo(const Fallback& fallback, std::ostream* os)
{
    *os << fallback.name;
}

// The environment of a copy without a runtime folder: the cache folder under `root`, named
// by $XDG_CACHE_HOME or found as $HOME/.cache.
QProcessEnvironment FallbackEnvironment(const QString& root, bool cacheHome)
{
    QProcessEnvironment env = BaseEnvironment();
    env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (cacheHome) {
        env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    } else {
        env.remove(QStringLiteral("XDG_CACHE_HOME"));
        env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    }
    return env;
}

QString CacheFolder(const QString& root, bool cacheHome)
{
    return root + (cacheHome ? QStringLiteral("/cache") : QStringLiteral("/home/.cache")) +
           QStringLiteral("/kx20-setup");
}

class FallbackFolderTest : public GuardFixture, public ::testing::WithParamInterface<Fallback> {};

TEST_P(FallbackFolderTest, CopiesMeetInPrivateCacheFolder)
{
    const Fallback& c = GetParam();
    const QString root = m_runtime.path();
    ASSERT_TRUE(QDir().mkdir(root + QStringLiteral("/tmp")));
    QProcessEnvironment env = FallbackEnvironment(root, c.cacheHome);
    QString xdg;
    if (c.xdg != nullptr) {
        xdg = QString::fromUtf8(c.xdg);
        if (c.makeOpenDir) {
            xdg = RuntimePath(xdg);
            ASSERT_TRUE(QDir().mkdir(xdg));
            ASSERT_EQ(::chmod(QFile::encodeName(xdg).constData(), 0755), 0);
        }
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), xdg);
    }
    const QString folder = CacheFolder(root, c.cacheHome);
    if (c.folderMode != 0) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
    }

    Copy& primary = StartWith(kPeer, {}, env);
    ASSERT_TRUE(primary.WaitFor("raise handler set", kStartMs)) << primary.err.toStdString();
    EXPECT_TRUE(primary.err.contains(QFile::encodeName(folder + QLatin1Char('/') + kSocketName)))
        << primary.err.toStdString();
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_TRUE(QDir(root + QStringLiteral("/tmp")).isEmpty());
    if (c.makeOpenDir) {
        EXPECT_TRUE(QDir(xdg).isEmpty());
    }

    Copy& second = StartWith(kPeer, {}, env);
    ASSERT_TRUE(second.WaitFinished(kStartMs));
    EXPECT_EQ(second.process.exitCode(), 0) << second.out.toStdString();
    EXPECT_TRUE(primary.WaitFor("raise", 2000, true));
}

INSTANTIATE_TEST_SUITE_P(
    Peer, FallbackFolderTest,
    ::testing::Values(Fallback{"Unset", nullptr, false, true, 0},
                      Fallback{"Empty", "", false, true, 0},
                      Fallback{"Relative", "run", false, true, 0},
                      Fallback{"Missing", "/nonexistent/kx20-runtime", false, true, 0},
                      Fallback{"OpenToOthers", "open", true, true, 0},
                      Fallback{"HomeCache", nullptr, false, false, 0},
                      Fallback{"ReadableByOthersIsClosed", nullptr, false, true, 0755}),
    [](const ::testing::TestParamInfo<Fallback>& info) { return std::string(info.param.name); });

// A folder where the guard's folder belongs that is not the user's own alone: the copy runs
// without the guard, says so on stderr, and changes nothing there.
TEST_F(InstanceGuardPeerTest, CacheFolderNotTheUsersOwnIsNotUsed)
{
    const QString root = m_runtime.path();
    ASSERT_TRUE(QDir().mkdir(root + QStringLiteral("/tmp")));
    const QString folder = CacheFolder(root, true);
    const QString target = RuntimePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0700), 0);
    const struct {
        const char* name;
        std::function<bool()> plant;
    } cases[] = {
        {"a symbolic link to a private folder",
         [&] {
             return QDir().mkpath(root + QStringLiteral("/cache")) && QFile::link(target, folder);
         }},
        {"a folder others may write into",
         [&] {
             return QDir().mkpath(folder) &&
                    ::chmod(QFile::encodeName(folder).constData(), 0777) == 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.plant());
        Copy& copy = StartWith(kPeer, {}, FallbackEnvironment(root, true));
        ASSERT_TRUE(copy.WaitFor("primary", kStartMs, true)) << copy.err.toStdString();
        EXPECT_FALSE(copy.err.contains("listening on"));
        EXPECT_TRUE(copy.err.contains("running without it")) << copy.err.toStdString();
        EXPECT_TRUE(QDir(target).isEmpty());
        EXPECT_TRUE(QDir(folder).isEmpty());
        ASSERT_TRUE(QFile::remove(folder) || QDir(folder).removeRecursively());
    }
}

// Another local user who made the names first: the old fallback's name in the shared
// temporary folder does not switch the guard off, and a cache folder of theirs is never used.
TEST_F(InstanceGuardPeerTest, FoldersMadeByAnotherUserNeitherStopNorSteerTheGuard)
{
    KX20_REQUIRE_ROOT();
    const QString root = m_runtime.path();
    const QByteArray shared = QFile::encodeName(root + QStringLiteral("/tmp"));
    const QByteArray cache = QFile::encodeName(root + QStringLiteral("/cache"));
    ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0711), 0);
    for (const QByteArray& dir : {shared, cache}) {
        ASSERT_EQ(::mkdir(dir.constData(), 01777), 0);
        ASSERT_EQ(::chmod(dir.constData(), 01777), 0);
    }
    const QByteArray oldName = shared + "/kx20-setup-" + QByteArray::number(::geteuid());
    ASSERT_TRUE(AsOtherUser([&] { return ::mkdir(oldName.constData(), 0777) == 0; }));

    // The shared temporary folder is not looked at: the copies meet in the cache folder.
    QProcessEnvironment env = FallbackEnvironment(root, true);
    Copy& primary = StartWith(kPeer, {}, env);
    ASSERT_TRUE(primary.WaitFor("raise handler set", kStartMs)) << primary.err.toStdString();
    Copy& second = StartWith(kPeer, {}, env);
    ASSERT_TRUE(second.WaitFinished(kStartMs));
    EXPECT_TRUE(second.out.contains("forwarded")) << second.out.toStdString();
    EXPECT_TRUE(QDir(QFile::decodeName(oldName)).isEmpty());
    primary.process.kill();
    primary.WaitFinished(kStartMs);

    // A cache folder that another user made first: no guard, said on stderr, theirs untouched.
    const QByteArray otherCache = QFile::encodeName(root + QStringLiteral("/cache2"));
    ASSERT_EQ(::mkdir(otherCache.constData(), 01777), 0);
    ASSERT_EQ(::chmod(otherCache.constData(), 01777), 0);
    const QByteArray theirCache = otherCache + "/kx20-setup";
    ASSERT_TRUE(AsOtherUser([&] { return ::mkdir(theirCache.constData(), 0700) == 0; }));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), QFile::decodeName(otherCache));
    Copy& lone = StartWith(kPeer, {}, env);
    ASSERT_TRUE(lone.WaitFor("primary", kStartMs, true)) << lone.err.toStdString();
    EXPECT_TRUE(lone.err.contains("running without it")) << lone.err.toStdString();
    struct stat st {};
    ASSERT_EQ(::lstat(theirCache.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kOtherUid);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_TRUE(QDir(QFile::decodeName(theirCache)).isEmpty());
}

} // namespace
