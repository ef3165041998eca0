// SPDX-License-Identifier: GPL-3.0-or-later
// The emulator's files: what a full file system does to a package, a record and the state file
// (a small tmpfs in a mount namespace of the test's own), the traps another local user can set
// in a shared folder (a second user id, through setuid in a child), and package numbers taken
// from file names.

#include "StateFolderFixture.h"

#include <functional>
#include <set>
#include <sys/stat.h>

namespace {

TEST_F(StateFolder, AChunkThatCannotBeWrittenIsRefusedAndThePackageNeverCompletes)
{
    KX20_REQUIRE_ROOT();
    MountSmallTmpfs(128 * 1024);
    Start({NewAppliance(3, "127.0.0.2")});
    LogIn(3, "", "", 1);
    const Bytes file = PatternPackage(300 * 1024, 7);
    m_client->Send(CommandHeader(4, static_cast<std::int32_t>(file.size())));
    std::int32_t refused = 0;
    for (std::int32_t seq = 1; seq <= 300 && refused == 0; ++seq) {
        const std::string answer = m_client->Exchange(Chunk(file, seq - 1, seq));
        if (answer == "RSFail")
            refused = seq;
        else
            ASSERT_EQ(answer, "RSOK:" + std::to_string(seq));
    }
    ASSERT_GT(refused, 1) << "the folder holds less than a chunk";
    // The wizard's tries of that chunk are refused as well, and so is any later chunk.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_client->Exchange(Chunk(file, refused - 1, refused)), "RSFail");
    const Exit e = m_emulator->Stop();
    EXPECT_NE(e.out.find("violations: 0"), std::string::npos) << e.out << e.err;
    EXPECT_NE(e.err.find("cannot write pkg-3-1.bin.part: No space left on device"),
              std::string::npos)
        << e.err;
    EXPECT_FALSE(fs::exists(State() / "pkg-3-1.bin"));
    EXPECT_TRUE(fs::exists(State() / "pkg-3-1.bin.part"));
    EXPECT_EQ(Leftovers(State()), std::vector<std::string>{});
}

TEST_F(StateFolder, ASetupThatCannotBeSavedIsAFailureAndIsNotApplied)
{
    KX20_REQUIRE_ROOT();
    MountSmallTmpfs(64 * 1024);
    Start({NewAppliance(3, "127.0.0.2")});
    LogIn(3, "", "", 1);
    SendPackage(3, ThreeChunkPackage());
    const std::string state = ReadFile(State() / "appliance-3.json");
    Fill();

    EXPECT_EQ(SendSettings(3, Record("renamed", 0)), "Daze_Zovaza_002:4");
    EXPECT_FALSE(fs::exists(State() / "record-3.bin"));
    EXPECT_FALSE(fs::exists(State() / "received-3.bin"));
    EXPECT_EQ(ReadFile(State() / "appliance-3.json"), state);
    EXPECT_EQ(Leftovers(State()), std::vector<std::string>{});

    // Not applied: with room again, the appliance is still new.
    fs::remove(State() / "filler");
    m_client->Send(SelectRequest(3));
    m_client->Send(LoginBlock("", "", 1));
    const std::optional<Datagram> login = m_client->Receive();
    ASSERT_TRUE(login);
    EXPECT_EQ(TextAt(login->bytes, kHostName, 20), "");
    EXPECT_EQ(GetInt(login->bytes, kLanguage), 1);
    const Exit e = m_emulator->Stop();
    EXPECT_NE(e.out.find("violations: 0"), std::string::npos) << e.out << e.err;
    EXPECT_NE(e.err.find("No space left on device"), std::string::npos) << e.err;
}

TEST_F(StateFolder, AStateFileThatCannotBeSavedFailsTheOperationAndKeepsTheEarlierFiles)
{
    KX20_REQUIRE_ROOT();
    MountSmallTmpfs(64 * 1024);
    Start({ConfiguredAppliance(7, "127.0.0.3")});
    LogIn(7, "admin", "kx20demo", 0);
    const Bytes first = Record("backup-pc", 2);
    EXPECT_EQ(SendSettings(7, first), "Daze_Zovaza_002:0");
    // Room for the received record's temporary file, none for the state file's.
    Fill(4096);
    EXPECT_EQ(SendSettings(7, Record("other-pc", 2)), "Daze_Zovaza_002:5");
    EXPECT_EQ(ReadBytes(State() / "received-7.bin"), first);
    EXPECT_EQ(Leftovers(State()), std::vector<std::string>{});
    const Exit e = m_emulator->Stop();
    EXPECT_NE(e.err.find("cannot write appliance-7.json: No space left on device"),
              std::string::npos)
        << e.err;
}

// Traps that another user sets in a folder everybody may write into: the trace file and the
// state folder are refused, and nothing of the user's changes.
TEST_F(StateFolder, TrapsOfAnotherUserInASharedFolderChangeNothingOfTheUsers)
{
    KX20_REQUIRE_ROOT();
    // Others may pass through the test's folder but not list it; without that the second user
    // could not reach "shared" to plant anything.
    ASSERT_EQ(chmod(m_dir.c_str(), 0711), 0);
    const fs::path shared = m_dir / "shared";
    ASSERT_TRUE(fs::create_directory(shared));
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0); // no sticky bit: the kernel protects no link
    const fs::path victim = m_dir / "victim.txt";
    std::ofstream(victim) << "the user's own file\n";
    // Set outright, so that the umask has no say in the mode compared after each case.
    ASSERT_EQ(chmod(victim.c_str(), 0644), 0);
    const fs::path hidden = m_dir / "private";
    ASSERT_TRUE(fs::create_directory(hidden));
    ASSERT_EQ(chmod(hidden.c_str(), 0700), 0);

    // Every path made before the other user's child is forked: it only makes system calls.
    const std::string v = victim.string(), h = hidden.string(), s = shared.string();
    const std::string t1 = s + "/t1", t2 = s + "/t2", t3 = s + "/t3", s1 = s + "/s1",
                      s2 = s + "/s2", s3 = s + "/s3", s3record = s3 + "/record-3.bin",
                      s3part = s3 + "/pkg-3-1.bin.part";
    // Each case sets its trap, starts the emulator with `args` and looks for `refusal` in its
    // error output. The lambdas hold the path strings by reference, so those must outlive the
    // loop.
    const struct {
        const char* name;
        std::function<bool()> plant;
        std::vector<std::string> args;
        std::string refusal;
    } cases[] = {
        {"trace name linked to the user's file",
         [&] { return AsOtherUser([&] { return symlink(v.c_str(), t1.c_str()) == 0; }); },
         {"--trace", t1},
         "symbolic link"},
        {"trace file of the other user",
         [&] {
             // The trap counts as planted only if the file is new, all 7 bytes are written and the
             // close succeeds; the text is compared again at the end.
             return AsOtherUser([&] {
                 const int fd = open(t2.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                 return fd >= 0 && write(fd, "theirs\n", 7) == 7 && close(fd) == 0;
             });
         },
         {"--trace", t2},
         "belongs to user 65534"},
        {"trace name that is another link to the user's file",
         [&] { return link(v.c_str(), t3.c_str()) == 0; },
         {"--trace", t3},
         "another link to it"},
        {"state folder of the other user",
         [&] { return AsOtherUser([&] { return mkdir(s1.c_str(), 0700) == 0; }); },
         {"--state", s1},
         "belongs to user 65534"},
        {"state folder linked to a private folder of the user",
         [&] { return AsOtherUser([&] { return symlink(h.c_str(), s2.c_str()) == 0; }); },
         {"--state", s2},
         "is a symbolic link"},
        {"state folder of the user that others may write into, links planted in it",
         [&] {
             // The folder belongs to the user who runs the test, so its mode alone is the reason
             // for refusal. The chmod is needed because mkdir's mode is cut down by the umask.
             return mkdir(s3.c_str(), 0700) == 0 && chmod(s3.c_str(), 0777) == 0 &&
                    AsOtherUser([&] {
                        return symlink(v.c_str(), s3record.c_str()) == 0 &&
                               symlink(v.c_str(), s3part.c_str()) == 0;
                    });
         },
         {"--state", s3},
         "may be written by its group or others (mode 0777)"},
    };
    m_emulator = std::make_unique<Emulator>(m_dir);
    m_emulator->SetTracing(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.plant());
        // A refusal means that Start reports failure; Stop is still called, to collect the
        // message.
        EXPECT_FALSE(
            m_emulator->Start(json{{"appliances", {NewAppliance(3, "127.0.0.2")}}}, c.args));
        const Exit e = m_emulator->Stop();
        EXPECT_NE(e.err.find(c.refusal), std::string::npos) << e.err;
        EXPECT_EQ(ReadFile(victim), "the user's own file\n");
        // The mask drops the file type and keeps the permission bits, so a chmod through a link
        // would be noticed even with the text unchanged.
        struct stat st {};
        ASSERT_EQ(stat(victim.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        EXPECT_TRUE(fs::is_empty(hidden));
    }
    // The other user's own things stay untouched too: no trace added to the file, nothing created
    // in the folder.
    EXPECT_EQ(ReadFile(shared / "t2"), "theirs\n");
    EXPECT_TRUE(fs::is_empty(shared / "s1"));
}

// Links at every name the emulator writes, in its own folder: each is replaced or passed over,
// never followed.
TEST_F(StateFolder, NoLinkInTheStateFolderIsFollowed)
{
    const fs::path victim = m_dir / "victim.txt";
    std::ofstream(victim) << "the user's own file\n";
    ASSERT_EQ(mkdir(State().c_str(), 0700), 0);
    // Temporary files have names of mkstemp's making, created exclusively: no link can be there.
    for (const char* name :
         {"record-3.bin", "received-3.bin", "appliance-3.json", "pkg-3-1.bin.part"})
        fs::create_symlink(victim, State() / name);
    Start({NewAppliance(3, "127.0.0.2")});
    LogIn(3, "", "", 1);
    SendPackage(3, ThreeChunkPackage());
    const Bytes record = Record("renamed", 0);
    EXPECT_EQ(SendSettings(3, record), "Daze_Zovaza_002:0");
    const Exit e = m_emulator->Stop();
    EXPECT_NE(e.out.find("violations: 0"), std::string::npos) << e.out << e.err;
    EXPECT_NE(e.err.find("record-3.bin ignored"), std::string::npos) << e.err;
    EXPECT_EQ(ReadFile(victim), "the user's own file\n");
    // Each name is now the emulator's own link into its current files.
    for (const char* name : {"record-3.bin", "received-3.bin", "appliance-3.json"})
        EXPECT_EQ(fs::read_symlink(State() / name), fs::path("current-3") / name) << name;
    EXPECT_EQ(ReadBytes(State() / "received-3.bin"), record);
    EXPECT_EQ(ReadBytes(State() / "pkg-3-2.bin"), ThreeChunkPackage());
}

TEST_F(StateFolder, PackageNumbersFromFileNamesAreCountedIn64Bits)
{
    ASSERT_EQ(mkdir(State().c_str(), 0700), 0);
    // The largest signed 64-bit value, which leaves no number to follow it, then one too long for
    // 64 bits, then two below 1.
    const char* const outOfRange[] = {"pkg-3-9223372036854775807.bin",
                                      "pkg-3-99999999999999999999.bin.part", "pkg-3-0.bin",
                                      "pkg-3--5.bin"};
    // The first name carries a valid number, the largest of 32 signed bits. The other two do not
    // fit the naming pattern and must not affect the count.
    for (const char* name : {"pkg-3-2147483647.bin", "pkg-3-12x.bin", "pkg-3-7.bin.old"})
        std::ofstream(State() / name) << "#";
    for (const char* name : outOfRange)
        std::ofstream(State() / name) << "#";
    Start({NewAppliance(3, "127.0.0.2")});
    m_client->Send(SelectRequest(3));
    SendPackage(3, ThreeChunkPackage());
    SendPackage(3, ThreeChunkPackage());
    const Exit e = m_emulator->Stop();
    EXPECT_NE(e.out.find("violations: 0"), std::string::npos) << e.out << e.err;
    // One above the highest valid number: 2147483647 + 1 no longer fits 32 signed bits. The second
    // package then counts on from the first.
    EXPECT_EQ(ReadBytes(State() / "pkg-3-2147483648.bin"), ThreeChunkPackage());
    EXPECT_EQ(ReadBytes(State() / "pkg-3-2147483649.bin"), ThreeChunkPackage());
    for (const char* name : outOfRange) {
        const std::string warning = std::string(name) + " ignored: its number is out of range";
        const std::size_t at = e.err.find(warning);
        EXPECT_NE(at, std::string::npos) << e.err;
        // Two packages were sent, yet each bad name may be reported only once. The search resumes
        // one character after the first match and must find nothing more.
        EXPECT_EQ(e.err.find(warning, at + 1), std::string::npos) << "warned once: " << e.err;
    }
}

} // namespace
