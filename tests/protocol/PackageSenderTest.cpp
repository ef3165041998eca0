// SPDX-License-Identifier: GPL-3.0-or-later
// The package transfer's file checks: which warnings, how many dialogs, what is sent.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "protocol/CComm.h"
#include "protocol/Endpoint.h"
#include "protocol/Messages.h"
#include "protocol/PackageSender.h"
#include "support/EmulatorProcess.h"
#include "support/NetNamespace.h"
#include "support/SelectAppliance.h"
#include "support/UdpRelay.h"

namespace {

namespace fs = std::filesystem;

class PackageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("kx20-pkg-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Hooks that record the warnings and answer the dialogs from a queue.
    PackageSenderHooks Hooks()
    {
        PackageSenderHooks hooks;
        hooks.warning = [this](const std::string& text) { warnings.push_back(text); };
        hooks.choosePackage = [this]() -> std::optional<std::string> {
            ++dialogs;
            if (answers.empty())
                return std::nullopt;
            std::string next = answers.front();
            answers.erase(answers.begin());
            return next;
        };
        return hooks;
    }

    fs::path m_dir;
    std::vector<std::string> warnings;
    std::vector<std::string> answers;
    int dialogs = 0;
    CComm comm; // never opened: no check that fails may send anything
};

TEST_F(PackageFiles, MissingFileAndAllDialogsCancelledGiveFourWarnings)
{
    PackageJob job{{(m_dir / "setup.pkg").string()}};
    EXPECT_FALSE(SendPackage(comm, job, Hooks()));
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(warnings, std::vector<std::string>(4, kMissingPackageText));
    EXPECT_FALSE(job.package.picked);
    EXPECT_EQ(job.package.path, (m_dir / "setup.pkg").string()); // unchanged by a cancelled dialog
}

TEST_F(PackageFiles, AFileNotStartingWithHashIsInvalidEvenAsAnArchive)
{
    PackageJob job{{Write("patch.tgz", std::string("\x1f\x8b\x08\x00", 4) + "gzip data")}};
    EXPECT_FALSE(SendPackage(comm, job, Hooks()));
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.front(), kInvalidPackageText);
}

TEST_F(PackageFiles, AValidFilePickedInTheDialogIsKeptForTheNextFinish)
{
    const std::string good = Write("chosen.pkg", "#package");
    answers = {good};
    PackageJob job{{(m_dir / "missing.pkg").string()}};
    EXPECT_FALSE(SendPackage(comm, job, Hooks())); // accepted, but nothing is sent now
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(warnings, std::vector<std::string>{kMissingPackageText});
    EXPECT_TRUE(job.package.picked);
    EXPECT_EQ(job.package.path, good);
}

TEST_F(PackageFiles, APackageOverTwoGibibytesIsRefusedBeforeAnythingIsSent)
{
    const std::string path = Write("huge.pkg", "#");
    ASSERT_EQ(truncate(path.c_str(), (off_t{1} << 31) + 10), 0); // sparse: no disk used
    PackageJob job{{path}};
    EXPECT_FALSE(SendPackage(comm, job, Hooks()));
    EXPECT_EQ(warnings, std::vector<std::string>{kPackageTooLargeText});
}

// ---- Transfers to the emulated appliance ----

// The configuration of one appliance, id 7, with `version` and chunk `faults` (JSON).
std::string ApplianceConfig(const std::string& versionText, const std::string& faults = "{}")
{
    return R"({"appliances": [{"serverId": 7, "address": "127.0.0.1", "versionText": )" +
           versionText + R"(, "record": {"hostName": "nas"}, "faults": )" + faults + "}]}";
}

// A package of `size` bytes: '#' and then a pattern that tells every position apart.
std::string PackageBytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    bytes[0] = '#';
    return bytes;
}

class Transfer : public PackageFiles {
protected:
    void SetUp() override
    {
        PackageFiles::SetUp();
        const char* binary = std::getenv("KX20_APPLIANCE_BIN");
        ASSERT_NE(binary, nullptr) << "KX20_APPLIANCE_BIN names the emulator";
        m_emulator.emplace(binary, m_dir);
    }
    void TearDown() override
    {
        m_emulator.reset();
        PackageFiles::TearDown();
    }

    // Starts the emulator and names appliance 7 to it, as the server list does.
    void StartAndSelect(const std::string& config, const std::vector<std::string>& args = {})
    {
        ASSERT_TRUE(m_emulator->Start(config, args));
        SelectAppliance(comm, 7);
    }

    // What the appliance stored, and that it saw no violation.
    std::string StoredPackage()
    {
        const EmulatorExit exit = m_emulator->Stop();
        EXPECT_EQ(exit.status, 0) << exit.out << exit.err;
        for (const auto& entry : fs::directory_iterator(m_emulator->StateDir())) {
            if (entry.path().filename().string().rfind("pkg-", 0) == 0)
                return EmulatorProcess::ReadFile(entry.path());
        }
        return {};
    }

    std::optional<EmulatorProcess> m_emulator;
    std::vector<int> progress;
};

TEST_F(Transfer, ThreeChunksAcknowledgedArriveByteExact)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    StartAndSelect(ApplianceConfig(R"("SetupVersion-1")"));
    const std::string bytes = PackageBytes(2 * 1024 + 452);
    PackageJob job{{Write("setup.pkg", bytes), false, kOpSetup}, true, 7, 0};
    PackageSenderHooks hooks = Hooks();
    hooks.setProgress = [this](int p) { progress.push_back(p); };
    EXPECT_TRUE(SendPackage(comm, job, hooks));
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(progress, (std::vector<int>{36, 73})); // 90 * 1024 / 2500, 90 * 2048 / 2500
    EXPECT_EQ(StoredPackage(), bytes);
}

TEST_F(Transfer, TenChunksShowTheProgressBeforeEachChunk)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    StartAndSelect(ApplianceConfig(R"("SetupVersion-1")"));
    const std::string bytes = PackageBytes(10 * 1024);
    PackageJob job{{Write("setup.pkg", bytes), false, kOpSetup}, true, 7, 0};
    PackageSenderHooks hooks = Hooks();
    int pumped = 0;
    hooks.setProgress = [this](int p) { progress.push_back(p); };
    hooks.pumpEvents = [&pumped] { ++pumped; };
    EXPECT_TRUE(SendPackage(comm, job, hooks));
    EXPECT_EQ(progress, (std::vector<int>{9, 18, 27, 36, 45, 54, 63, 72, 81}));
    EXPECT_EQ(pumped, 10);
    EXPECT_EQ(StoredPackage(), bytes);
}

TEST_F(Transfer, RefusedDamagedAndUnansweredChunksAreSentAgain)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    const std::string config = ApplianceConfig(R"("SetupVersion-1")", R"({"chunks": [
        {"seq": 1, "reply": "drop"}, {"seq": 2, "reply": "RSFail"}, {"seq": 3, "reply": "wrongSeq"}]})");
    const std::string bytes = PackageBytes(4 * 1024);
    // The lost acknowledgement costs one wait (100 ms here); a refusal and a wrong number
    // bring the chunk again at once, so a transfer never takes two waits. The best of three
    // fresh runs is timed: a busy machine can make a run slower, never faster.
    auto best = std::chrono::steady_clock::duration::max();
    for (int run = 0; run < 3 && best >= std::chrono::milliseconds(190); ++run) {
        StartAndSelect(config);
        PackageJob job{{Write("setup.pkg", bytes), false, kOpSetup}, true, 7, 0};
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(SendPackage(comm, job, Hooks()));
        best = std::min(best, std::chrono::steady_clock::now() - start);
        comm.Close();
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(StoredPackage(), bytes);
    }
    EXPECT_LT(best, std::chrono::milliseconds(190));
}

// A host at the appliance's own address (127.0.0.1 here) beside the emulator: it hears every
// request, and answers each acknowledged chunk at once with what `answers` makes of its
// sequence number (as texts with their NUL). The chunks it hears are the chunks sent.
class ChunkAnswerer {
public:
    using Answers = std::function<std::vector<std::string>(std::int32_t sequence)>;

    explicit ChunkAnswerer(Answers answers) : m_answers(std::move(answers))
    {
        const int on = 1;
        m_listen = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        const sockaddr_in port = Ipv4Endpoint(htonl(INADDR_ANY), CComm::kAppliancePort);
        m_bListening = bind(m_listen, reinterpret_cast<const sockaddr*>(&port), sizeof port) == 0;
        m_send = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const sockaddr_in own = Ipv4Endpoint(htonl(INADDR_LOOPBACK), 0);
        m_bListening =
            m_bListening && bind(m_send, reinterpret_cast<const sockaddr*>(&own), sizeof own) == 0;
        m_thread = std::thread([this] { Run(); });
    }
    ~ChunkAnswerer()
    {
        Stop();
        close(m_listen);
        close(m_send);
    }
    ChunkAnswerer(const ChunkAnswerer&) = delete;
    ChunkAnswerer& operator=(const ChunkAnswerer&) = delete;

    bool Listening() const { return m_bListening; }
    // Ends it once it has taken every request already sent; the chunks it heard.
    int Stop()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
        }
        return m_chunks;
    }

private:
    void Run()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::vector<std::uint8_t> bytes(2048);
        while (std::chrono::steady_clock::now() < end) {
            pollfd entry{m_listen, POLLIN, 0};
            if (poll(&entry, 1, m_stop ? 0 : 20) != 1) {
                if (m_stop)
                    return; // nothing left
                continue;
            }
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = recvfrom(m_listen, bytes.data(), bytes.size(), 0,
                                       reinterpret_cast<sockaddr*>(&from), &length);
            const std::optional<PackageChunk> chunk = ReadPackageChunk(
                std::span(bytes).first(static_cast<std::size_t>(std::max<ssize_t>(n, 0))));
            if (!chunk || !chunk->sequence)
                continue;
            ++m_chunks;
            from.sin_port = htons(CComm::kReplyPort);
            for (const std::string& text : m_answers(*chunk->sequence))
                sendto(m_send, text.c_str(), text.size() + 1, 0,
                       reinterpret_cast<const sockaddr*>(&from), sizeof from);
        }
    }

    Answers m_answers;
    int m_listen = -1;
    int m_send = -1;
    bool m_bListening = false;
    std::atomic<bool> m_stop{false};
    int m_chunks = 0; // read once the thread has ended
    std::thread m_thread;
};

TEST_F(Transfer, ForeignAnswersFromTheAppliancesAddressNeitherEndNorMultiplyIt)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    const struct {
        const char* name;
        ChunkAnswerer::Answers answers;
    } cases[] = {
        {"stale and future acknowledgements",
         [](std::int32_t seq) {
             return std::vector{BuildAckOk(seq - 1), BuildAckOk(seq + 1)};
         }},
        {"refusals", [](std::int32_t) { return std::vector{std::string(kAckFailText)}; }},
    };
    constexpr int kChunks = 64;
    const std::string bytes = PackageBytes(kChunks * 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        fs::remove_all(m_emulator->StateDir());
        StartAndSelect(ApplianceConfig(R"("SetupVersion-1")"));
        int chunks = 0;
        {
            ChunkAnswerer answerer(c.answers);
            ASSERT_TRUE(answerer.Listening());
            PackageJob job{{Write("setup.pkg", bytes), false, kOpSetup}, true, 7, 0};
            EXPECT_TRUE(SendPackage(comm, job, Hooks()));
            chunks = answerer.Stop();
        }
        EXPECT_TRUE(warnings.empty());
        // Each chunk once, and once more at most for the answers that are not its own.
        EXPECT_GE(chunks, kChunks);
        EXPECT_LE(chunks, 2 * kChunks);
        RecordProperty(c.name,
                       std::to_string(chunks) + " chunks sent for " + std::to_string(kChunks));
        EXPECT_EQ(StoredPackage(), bytes);
    }
}

TEST_F(Transfer, APackageThatChangesWhileItIsSentIsNeverReportedAsSent)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    const struct {
        const char* name;
        void (*change)(const std::string& path);
        bool sent;
    } cases[] = {
        {"rewritten in place, same size",
         [](const std::string& path) {
             const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
             ASSERT_EQ(pwrite(fd, "changed", 7, 70000), 7);
             close(fd);
         },
         false},
        {"grown", [](const std::string& path) { std::ofstream(path, std::ios::app) << "more"; },
         false},
        // Read 64 KiB at a time: the read after the first block comes up short.
        {"shrunk", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 20 * 1024), 0); },
         false},
        // What was opened goes on being read: it arrives as it was.
        {"removed", [](const std::string& path) { fs::remove(path); }, true},
        {"replaced by another file",
         [](const std::string& path) {
             std::ofstream(path + ".new") << "#another package";
             fs::rename(path + ".new", path);
         },
         true},
    };
    const std::string bytes = PackageBytes(100 * 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        fs::remove_all(m_emulator->StateDir());
        StartAndSelect(ApplianceConfig(R"("SetupVersion-1")"));
        const std::string path = Write("setup.pkg", bytes);
        // Written a while ago, as a package usually is: a change now shows in its times even
        // where they count in scheduler ticks.
        const timespec dayAgo[2] = {{time(nullptr) - 86400, 0}, {time(nullptr) - 86400, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), dayAgo, 0), 0);
        PackageJob job{{path, false, kOpSetup}, true, 7, 0};
        PackageSenderHooks hooks = Hooks();
        int pumped = 0;
        hooks.pumpEvents = [&] {
            if (++pumped == 10)
                c.change(path);
        };
        EXPECT_EQ(SendPackage(comm, job, hooks), c.sent);
        if (c.sent) {
            EXPECT_TRUE(warnings.empty());
            EXPECT_EQ(StoredPackage(), bytes);
        } else {
            EXPECT_EQ(warnings, std::vector<std::string>{kPackageChangedText});
            m_emulator->Stop();
        }
        fs::remove(path);
    }
}

TEST_F(Transfer, UnacknowledgedChunksDuplicatedOnTheWayAreALimitOfTheProtocolAndBreakNothing)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    UdpRelay relay;
    std::string error;
    ASSERT_TRUE(relay.Start(error)) << error;
    relay.SetFaults({.copies = 2}, {.copies = 2});
    StartAndSelect(ApplianceConfig("null"), {"--port", "17788", "--reply-port", "17789"});
    const std::string bytes = PackageBytes(8 * 1024);
    PackageJob job{{Write("setup.pkg", bytes), false, kOpSetup}, false, 7, 0};
    // Its chunks carry no number: the sender cannot know, the appliance cannot tell a copy.
    EXPECT_TRUE(SendPackage(comm, job, Hooks()));
    EXPECT_TRUE(warnings.empty());
    // Once the emulator has handled every copy of every chunk (its trace says so): the relay's
    // own counts say only that the copies are on their way.
    const auto chunksHandled = [this] {
        const std::string trace = EmulatorProcess::ReadFile(m_emulator->TracePath());
        std::size_t n = 0;
        for (std::size_t at = trace.find("\"kind\":\"chunk\""); at != std::string::npos;
             at = trace.find("\"kind\":\"chunk\"", at + 1))
            ++n;
        return n;
    };
    for (int i = 0; i < 500 && chunksHandled() < 16; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(chunksHandled(), 16u);
    const EmulatorExit exit = m_emulator->Stop();
    EXPECT_EQ(exit.status, 1) << exit.out << exit.err; // violations counted, nothing crashed
    EXPECT_NE(exit.err.find("chunk after the package was complete"), std::string::npos) << exit.err;
    EXPECT_EQ(relay.ToAppliance().receivedBySize[kUnackedChunkSize], 8);
}

TEST_F(Transfer, UnacknowledgedChunksGoBackToBackAndTheBarAdvancesOnce)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    StartAndSelect(ApplianceConfig("null")); // version 0: no acknowledgements
    const std::string bytes = PackageBytes(64 * 1024 + 1);
    PackageJob job{{Write("setup.pkg", bytes), false, kOpSetup}, false, 7, 0};
    PackageSenderHooks hooks = Hooks();
    std::vector<int> advanced;
    hooks.setProgress = [this](int p) { progress.push_back(p); };
    hooks.advanceProgress = [&advanced](int a) { advanced.push_back(a); };
    EXPECT_TRUE(SendPackage(comm, job, hooks));
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(advanced, std::vector<int>{90});
    EXPECT_EQ(StoredPackage(), bytes);
}

TEST_F(Transfer, AChunkNeverAcknowledgedEndsInAWarningAfterBoundedTries)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    StartAndSelect(ApplianceConfig(R"("SetupVersion-1")",
                                   R"({"chunks": [{"seq": 2, "reply": "drop", "always": true}]})"));
    PackageJob job{{Write("setup.pkg", PackageBytes(3 * 1024)), false, kOpSetup}, true, 7, 0};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SendPackage(comm, job, Hooks()));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(warnings, std::vector<std::string>{kNoAcknowledgementText});
    // Ten waits of a tenth of a second at the tests' time scale.
    EXPECT_GE(took, std::chrono::milliseconds(kChunkTries * 100));
    EXPECT_LT(took, std::chrono::milliseconds(kChunkTries * 100 + 2000));
    m_emulator->Stop();
}

TEST_F(Transfer, AChunkRefusedUntilTheTriesRunOutEndsInTheRefusalNotInSilence)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    const struct {
        const char* name;
        const char* fault;  // the emulator's answer to every copy of chunk 2
        const char* answer; // what a host at the appliance's address answers it, if anything
        std::string warning;
    } cases[] = {
        {"the emulator's refusal", "RSFail", nullptr, kRefusedPackageText},
        {"a refusal that says why", "drop", "RSFail: disk full",
         "The appliance refused the package: disk full. The package was not sent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        fs::remove_all(m_emulator->StateDir());
        StartAndSelect(ApplianceConfig(R"("SetupVersion-1")",
                                       R"({"chunks": [{"seq": 2, "reply": ")" +
                                           std::string(c.fault) + R"(", "always": true}]})"));
        std::optional<ChunkAnswerer> answerer;
        if (c.answer != nullptr) {
            answerer.emplace([&c](std::int32_t seq) {
                return seq == 2 ? std::vector<std::string>{c.answer} : std::vector<std::string>{};
            });
            ASSERT_TRUE(answerer->Listening());
        }
        PackageJob job{{Write("setup.pkg", PackageBytes(3 * 1024)), false, kOpSetup}, true, 7, 0};
        EXPECT_FALSE(SendPackage(comm, job, Hooks()));
        answerer.reset();
        comm.Close();
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
        m_emulator->Stop();
    }
}

TEST(RefusedPackageText, GivesTheReasonOnlyWhenTheAnswerSpellsOne)
{
    const std::string plain = kRefusedPackageText;
    const struct {
        std::string_view answer;
        std::string text;
    } cases[] = {
        {"RSFail", plain},
        {"RSFail: disk full", "The appliance refused the package: disk full. The package was not "
                              "sent."},
        {"RSFail:checksum.  ", "The appliance refused the package: checksum. The package was not "
                               "sent."},
        {"RSFail  ", plain},
        {"RSOK:3RSFail", plain},
        // Bytes that are not text are shown as no reason at all.
        {std::string_view("RSFail:\x01\xff ok", 12), plain},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefusedPackageText(c.answer), c.text) << c.answer;
}

TEST_F(Transfer, StoppingBetweenChunksSendsNothingFurther)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    StartAndSelect(ApplianceConfig(R"("SetupVersion-1")"));
    PackageJob job{{Write("setup.pkg", PackageBytes(5 * 1024)), false, kOpSetup}, true, 7, 0};
    PackageSenderHooks hooks = Hooks();
    int pumped = 0;
    hooks.pumpEvents = [&pumped] { ++pumped; };
    hooks.cancelled = [&pumped] { return pumped >= 2; };
    EXPECT_FALSE(SendPackage(comm, job, hooks));
    EXPECT_TRUE(warnings.empty()); // the user stopped it: no message
    EXPECT_EQ(pumped, 2);
    m_emulator->Stop();
}

} // namespace
