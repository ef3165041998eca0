// SPDX-License-Identifier: GPL-3.0-or-later
// A record's files are committed as one set: a configured appliance holds the files of a backup
// (its received record and state file), then a setup commits a new received record, a
// configuration and a state file. The emulator is stopped before each step of that commit (its
// test hook) and killed there, or the step fails: for real on a folder made read-only before a
// rename, through the hook where nothing real fails on demand (a sync). Whoever reads the files
// by their names sees the backup's set or the setup's, never some of each, and the next start
// leaves nothing of the interrupted commit.

#include "StateFolderFixture.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

const Bytes kOld = Record("backup-pc", 2);
const Bytes kNew = Record("second", 0);

// The set as a reader by name sees it. The state file follows every message, so the one of the
// old set is any that does not show the setup's record.
enum class Seen { Old, New, Mixed };

Seen SeenIn(const fs::path& state)
{
    const Bytes received = ReadBytes(state / "received-7.bin");
    const bool record = fs::exists(state / "record-7.bin");
    const json saved = json::parse(ReadFile(state / "appliance-7.json"), nullptr, false);
    const std::string host = saved.contains("record") ? saved["record"].value("hostName", "") : "";
    if (received == kOld && !record && host != "second")
        return Seen::Old;
    if (received == kNew && record && ReadBytes(state / "record-7.bin") == kNew && host == "second")
        return Seen::New;
    return Seen::Mixed;
}

const char* Name(Seen s)
{
    return s == Seen::Old ? "the backup's set" : s == Seen::New ? "the setup's set" : "a mix";
}

// The steps of a commit, and the set a reader sees once the emulator stopped or failed before
// each: the setup's from the one after the switch on.
struct Step {
    const char* name;
    Seen after;
};
const Step kSteps[] = {{"folder", Seen::Old}, {"files", Seen::Old},  {"sync-files", Seen::Old},
                       {"names", Seen::Old},  {"switch", Seen::Old}, {"sync-switch", Seen::New},
                       {"cleanup", Seen::New}};

// The hook's variable, set for the emulator started while it lives.
class CommitHookVariable {
public:
    explicit CommitHookVariable(const std::string& value)
    {
        setenv("KX20_APPLIANCE_TEST_COMMIT", value.c_str(), 1);
    }
    ~CommitHookVariable() { unsetenv("KX20_APPLIANCE_TEST_COMMIT"); }
};

class StateCommit : public StateFolder {
protected:
    // A run that leaves the backup's set, ended cleanly.
    void MakeOldSet()
    {
        Start({ConfiguredAppliance(7, "127.0.0.3")});
        LogIn(7, "admin", "kx20demo", 0);
        ASSERT_EQ(SendSettings(7, kOld), "Daze_Zovaza_002:0");
        StopClean();
        ASSERT_EQ(SeenIn(State()), Seen::Old);
    }

    // A new run, with the hook set to `hook`, up to the setup's record (its answer not read).
    void SendSetup(const std::string& hook)
    {
        const CommitHookVariable variable(hook);
        Start({ConfiguredAppliance(7, "127.0.0.3")});
        LogIn(7, "admin", "kx20demo", 0);
        SendPackage(7, ThreeChunkPackage());
        m_client->Send(CommandHeader(7, 0));
        m_client->Send(kNew);
    }

    // Waits until the emulator stopped itself (SIGSTOP); false when it ended or 5 s passed.
    bool WaitStopped() const
    {
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            const pid_t r = waitpid(m_emulator->Pid(), &status, WUNTRACED | WNOHANG);
            if (r == m_emulator->Pid())
                return WIFSTOPPED(status);
            if (r < 0)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // A new run on the same folder: what the last one left, and the configuration it loads.
    void ExpectNextStartSees(Seen seen)
    {
        Start({ConfiguredAppliance(7, "127.0.0.3")});
        EXPECT_EQ(Leftovers(State()), std::vector<std::string>{});
        EXPECT_STREQ(Name(SeenIn(State())), Name(seen));
        m_client->Send(SelectRequest(7));
        m_client->Send(LoginBlock("admin", "kx20demo", 0));
        const std::optional<Datagram> login = m_client->Receive();
        ASSERT_TRUE(login);
        EXPECT_EQ(TextAt(login->bytes, kHostName, 20), seen == Seen::New ? "second" : "fileserver");
        StopClean();
    }

    void Restart()
    {
        fs::remove_all(State());
        fs::create_directory(State());
        ASSERT_EQ(chmod(State().c_str(), 0700), 0);
    }
};

TEST_F(StateCommit, AKillAtAnyStepLeavesTheOldSetOrTheNewAndTheNextStartCleansUp)
{
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        Restart();
        MakeOldSet();
        ASSERT_FALSE(HasFatalFailure());
        SendSetup(std::string("stop:") + step.name);
        ASSERT_TRUE(WaitStopped());
        EXPECT_STREQ(Name(SeenIn(State())), Name(step.after)) << "while stopped";
        m_emulator->Kill();
        ExpectNextStartSees(step.after);
    }
}

TEST_F(StateCommit, AFailedStepLeavesTheOldSetAndIsAnsweredAsAFailure)
{
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        Restart();
        MakeOldSet();
        ASSERT_FALSE(HasFatalFailure());
        SendSetup(std::string("fail:") + step.name);
        const std::optional<Datagram> answer = m_client->Receive();
        ASSERT_TRUE(answer);
        // Once the new set is current and synced, what fails after it changes nothing.
        const bool cleanup = std::string_view(step.name) == "cleanup";
        EXPECT_EQ(AsText(answer->bytes), cleanup ? "Daze_Zovaza_002:0" : "Daze_Zovaza_002:4");
        EXPECT_STREQ(Name(SeenIn(State())), Name(cleanup ? Seen::New : Seen::Old));
        if (!cleanup) {
            EXPECT_EQ(Leftovers(State()), std::vector<std::string>{});
        }
        const Exit e = m_emulator->Stop();
        EXPECT_EQ(e.err.find("Input/output error") != std::string::npos, !cleanup) << e.err;
        ExpectNextStartSees(cleanup ? Seen::New : Seen::Old);
    }
}

// The renames of a commit on a folder that became read-only just before them: the real error,
// the old set, and what could not be removed then is removed at the next start.
TEST_F(StateCommit, ARenameOnAReadOnlyFolderLeavesTheOldSet)
{
    KX20_REQUIRE_ROOT();
    MountSmallTmpfs(1024 * 1024);
    for (const char* step : {"names", "switch"}) {
        SCOPED_TRACE(step);
        for (const std::string& name : Names(State()))
            fs::remove_all(State() / name);
        MakeOldSet();
        ASSERT_FALSE(HasFatalFailure());
        SendSetup(std::string("stop:") + step);
        ASSERT_TRUE(WaitStopped());
        ASSERT_EQ(mount(nullptr, State().c_str(), nullptr,
                        MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr),
                  0)
            << std::strerror(errno);
        kill(m_emulator->Pid(), SIGCONT);
        const std::optional<Datagram> answer = m_client->Receive();
        ASSERT_TRUE(answer);
        EXPECT_EQ(AsText(answer->bytes), "Daze_Zovaza_002:4");
        EXPECT_STREQ(Name(SeenIn(State())), Name(Seen::Old));
        const Exit e = m_emulator->Stop();
        EXPECT_NE(e.err.find("Read-only file system"), std::string::npos) << e.err;
        ASSERT_EQ(
            mount(nullptr, State().c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV, nullptr), 0)
            << std::strerror(errno);
        ExpectNextStartSees(Seen::Old);
    }
}

// A folder of the earlier layout, with the files themselves at their names: they become the
// first generation, and the configuration saved there is loaded.
TEST_F(StateCommit, FilesOfTheEarlierLayoutAreTakenIntoTheFirstSet)
{
    Restart();
    const Bytes saved = Record("earlier", 0);
    std::ofstream(State() / "record-7.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()),
               static_cast<std::streamsize>(saved.size()));
    std::ofstream(State() / "appliance-7.json") << "{}\n";
    Start({ConfiguredAppliance(7, "127.0.0.3")});
    EXPECT_EQ(fs::read_symlink(State() / "record-7.bin"), "current-7/record-7.bin");
    EXPECT_EQ(ReadBytes(State() / "record-7.bin"), saved);
    EXPECT_EQ(ReadFile(State() / "appliance-7.json"), "{}\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(State() / "received-7.bin")));
    m_client->Send(SelectRequest(7));
    m_client->Send(LoginBlock("admin", "kx20demo", 0));
    const std::optional<Datagram> login = m_client->Receive();
    ASSERT_TRUE(login);
    EXPECT_EQ(TextAt(login->bytes, kHostName, 20), "earlier");
    StopClean();
    EXPECT_EQ(Leftovers(State()), std::vector<std::string>{});
}

} // namespace
