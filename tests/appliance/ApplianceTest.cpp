// kx20-appliance driven from plain sockets: every message built here from its wire layout,
// every answer read from its bytes. The test process runs in a private network namespace, so
// the broadcasts to 127.255.255.255 stay inside it.

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/EmulatorProcess.h"
#include "support/NetNamespace.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// ---- Wire formats ----

void PutInt(Bytes& b, std::size_t offset, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t GetInt(const Bytes& b, std::size_t offset)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t{b[offset + i]} << (8 * i);
    return static_cast<std::int32_t>(u);
}

void PutText(Bytes& b, std::size_t offset, const std::string& text)
{
    std::copy(text.begin(), text.end(), b.begin() + static_cast<std::ptrdiff_t>(offset));
    b[offset + text.size()] = 0;
}

// The text of a field: up to its NUL within the width.
std::string TextAt(const Bytes& b, std::size_t offset, std::size_t width)
{
    std::string s(b.begin() + static_cast<std::ptrdiff_t>(offset),
                  b.begin() + static_cast<std::ptrdiff_t>(offset + width));
    return s.substr(0, s.find('\0'));
}

std::string AsText(const Bytes& b)
{
    return TextAt(b, 0, b.size());
}

Bytes DiscoveryRequest()
{
    Bytes b(1024, 0);
    PutText(b, 0, "Daze_Zovaza_001");
    return b;
}

Bytes SelectRequest(std::int32_t serverId, std::int32_t tag = 0)
{
    Bytes b(10, 0);
    PutInt(b, 0, serverId - 1);
    PutInt(b, 4, tag);
    return b;
}

Bytes LoginBlock(const std::string& user, const std::string& password, std::int32_t newServer)
{
    Bytes b(76, 0);
    PutText(b, 0, user);
    PutText(b, 50, password);
    PutInt(b, 72, newServer);
    return b;
}

Bytes CommandHeader(std::int32_t word, std::int32_t size, std::int32_t tag = 0)
{
    Bytes b(100, 0);
    PutInt(b, 0, word);
    PutInt(b, 4, tag);
    PutInt(b, 8, size);
    return b;
}

// The payload of chunk `index` (from 0) of `file`, filler zero, its checksum and sequence.
Bytes Chunk(const Bytes& file, std::size_t index, std::optional<std::int32_t> seq)
{
    Bytes b(seq ? 1029 : 1025, 0);
    const std::size_t begin = index * 1024;
    const std::size_t end = std::min(file.size(), begin + 1024);
    std::copy(file.begin() + static_cast<std::ptrdiff_t>(begin),
              file.begin() + static_cast<std::ptrdiff_t>(end), b.begin());
    unsigned sum = 0;
    for (std::size_t i = 0; i < 1024; ++i)
        sum += b[i];
    b[1024] = static_cast<std::uint8_t>(sum);
    if (seq)
        PutInt(b, 1025, *seq);
    return b;
}

// Offsets in the 592-byte record.
constexpr std::size_t kHostName = 0, kDescription = 160, kIspPassword = 285, kLanguage = 452,
                      kOperation = 456, kAdminPassword = 470;

Bytes Record(const std::string& hostName, std::int32_t operation)
{
    Bytes b(592, 0);
    PutText(b, kHostName, hostName);
    PutInt(b, kLanguage, 437);
    PutInt(b, kOperation, operation);
    return b;
}

// A package of two full chunks and 452 bytes, every chunk different.
Bytes ThreeChunkPackage()
{
    Bytes file(2 * 1024 + 452);
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<std::uint8_t>(i * 31 + i / 1024);
    file[0] = '#';
    return file;
}

std::string Hex(const Bytes& b)
{
    std::ostringstream out;
    for (const std::uint8_t v : b)
        out << "0123456789abcdef"[v >> 4] << "0123456789abcdef"[v & 15];
    return out.str();
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Bytes ReadBytes(const fs::path& path)
{
    const std::string s = ReadFile(path);
    return Bytes(s.begin(), s.end());
}

// ---- The emulator process ----

using Exit = EmulatorExit;

// The emulator on a JSON configuration.
class Emulator : public EmulatorProcess {
public:
    explicit Emulator(fs::path dir) : EmulatorProcess(KX20_APPLIANCE_PATH, std::move(dir)) {}
    bool Start(const json& config) { return EmulatorProcess::Start(config.dump(2)); }
};

// ---- The wizard's side: broadcast requests, answers on port 7789 ----

struct Datagram {
    Bytes bytes;
    std::string from; // sender's address
};

class Client {
public:
    Client()
    {
        const int on = 1;
        m_send = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        setsockopt(m_send, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        m_reply = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(7789);
        m_bound = bind(m_reply, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    }
    ~Client()
    {
        close(m_send);
        close(m_reply);
    }
    bool Ready() const { return m_send >= 0 && m_bound; }

    void Send(const Bytes& b)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(7788);
        inet_pton(AF_INET, "127.255.255.255", &to.sin_addr);
        ASSERT_EQ(
            sendto(m_send, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
            static_cast<ssize_t>(b.size()));
    }

    std::optional<Datagram> Receive(int timeoutMs = 1000)
    {
        pollfd p{m_reply, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) != 1)
            return std::nullopt;
        Datagram d{Bytes(65536), {}};
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = recvfrom(m_reply, d.bytes.data(), d.bytes.size(), 0,
                                   reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0)
            return std::nullopt;
        d.bytes.resize(static_cast<std::size_t>(n));
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        d.from = text;
        return d;
    }

    // Everything that arrives until `quietMs` pass without a datagram (at most 50).
    std::vector<Datagram> ReceiveAll(int quietMs = 300)
    {
        std::vector<Datagram> all;
        while (all.size() < 50) {
            std::optional<Datagram> d = Receive(quietMs);
            if (!d)
                break;
            all.push_back(std::move(*d));
        }
        return all;
    }

    // Sends and returns the answer's text, or "" when none comes within `timeoutMs`.
    std::string Exchange(const Bytes& b, int timeoutMs = 1000)
    {
        Send(b);
        const std::optional<Datagram> d = Receive(timeoutMs);
        return d ? AsText(d->bytes) : "";
    }

private:
    int m_send = -1;
    int m_reply = -1;
    bool m_bound = false;
};

json NewAppliance(std::int32_t id, const std::string& address)
{
    return {{"serverId", id},
            {"address", address},
            {"versionText", "SetupVersion-1"},
            {"record", {{"hostName", ""}}}};
}

json ConfiguredAppliance(std::int32_t id, const std::string& address)
{
    return {{"serverId", id},
            {"address", address},
            {"versionText", "SetupVersion-1"},
            {"user", "admin"},
            {"password", "kx20demo"},
            {"record", {{"hostName", "fileserver"}, {"description", "Second floor"}}}};
}

class ApplianceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KX20_REQUIRE_PRIVATE_NETWORK();
        std::string pattern = (fs::temp_directory_path() / "kx20-appliance-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_client = std::make_unique<Client>();
        ASSERT_TRUE(m_client->Ready()) << "port 7789 is taken";
    }
    void TearDown() override
    {
        m_emulator.reset();
        m_client.reset();
        if (!m_dir.empty())
            fs::remove_all(m_dir);
    }

    // `traced`: with --trace (without it the emulator builds no trace, but checks the same).
    Emulator& Start(const std::vector<json>& appliances, bool traced = true)
    {
        m_emulator = std::make_unique<Emulator>(m_dir);
        m_emulator->SetTracing(traced);
        EXPECT_TRUE(m_emulator->Start({{"appliances", appliances}}))
            << ReadFile(m_dir / "stderr.txt");
        return *m_emulator;
    }

    // Stops the emulator and expects a clean run: no protocol violation seen.
    void StopClean()
    {
        const Exit e = m_emulator->Stop();
        EXPECT_EQ(e.status, 0) << e.err;
        EXPECT_NE(e.out.find("violations: 0"), std::string::npos) << e.out << e.err;
    }

    // Select and a successful login, as the wizard does before anything else.
    void LogIn(std::int32_t id, const std::string& user, const std::string& password, int newServer)
    {
        m_client->Send(SelectRequest(id));
        m_client->Send(LoginBlock(user, password, newServer));
        const std::optional<Datagram> reply = m_client->Receive();
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->bytes.size(), 592u);
        ASSERT_EQ(GetInt(reply->bytes, kLanguage), 1);
    }

    // The settings message: header, then the record; returns the result text.
    std::string SendSettings(std::int32_t id, const Bytes& record, int timeoutMs = 1000)
    {
        m_client->Send(CommandHeader(id, 0));
        return m_client->Exchange(record, timeoutMs);
    }

    fs::path m_dir;
    std::unique_ptr<Client> m_client;
    std::unique_ptr<Emulator> m_emulator;
};

// ---- Discovery and login ----

TEST_F(ApplianceTest, DiscoveryIsAnsweredByEveryApplianceAsOftenAsConfigured)
{
    json twice = NewAppliance(3, "127.0.0.2");
    twice["discoveryReplies"] = 2;
    json unversioned = ConfiguredAppliance(7, "127.0.0.3");
    unversioned["versionText"] = nullptr;
    Start({twice, unversioned});

    m_client->Send(DiscoveryRequest());
    const std::vector<Datagram> replies = m_client->ReceiveAll();

    ASSERT_EQ(replies.size(), 3u);
    int fromNew = 0;
    for (const Datagram& d : replies) {
        ASSERT_EQ(d.bytes.size(), 224u);
        if (GetInt(d.bytes, 0) == 3) {
            ++fromNew;
            EXPECT_EQ(d.from, "127.0.0.2");
            EXPECT_EQ(d.bytes[4], 0) << "a new server has an empty host name";
            EXPECT_EQ(TextAt(d.bytes, 104, 20), "SetupVersion-1");
        } else {
            EXPECT_EQ(GetInt(d.bytes, 0), 7);
            EXPECT_EQ(d.from, "127.0.0.3");
            EXPECT_EQ(TextAt(d.bytes, 4, 20), "fileserver");
            EXPECT_EQ(TextAt(d.bytes, 24, 80), "Second floor");
            EXPECT_EQ(Bytes(d.bytes.begin() + 104, d.bytes.end()), Bytes(120, 0))
                << "no version text, and the unread bytes are zero";
        }
    }
    EXPECT_EQ(fromNew, 2);
    StopClean();
}

TEST_F(ApplianceTest, LoginIsAnsweredBySelectedApplianceWithItsVerdictAt452)
{
    json noCredentials = ConfiguredAppliance(9, "127.0.0.4");
    noCredentials.erase("user");
    noCredentials.erase("password");
    Start({NewAppliance(3, "127.0.0.2"), ConfiguredAppliance(7, "127.0.0.3"), noCredentials});

    const struct {
        const char* name;
        std::int32_t id;
        std::string user, password;
        int newServer;
        int expected; // the verdict at 452; -1: no answer at all
    } cases[] = {
        {"new server, newServer 1", 3, "", "", 1, 1},
        {"new server, newServer 0", 3, "", "", 0, 0},
        {"configured, right login", 7, "admin", "kx20demo", 0, 1},
        {"configured, wrong password", 7, "admin", "wrong", 0, 0},
        {"configured, password's prefix", 7, "admin", "kx20", 0, 0},
        {"configured, user in other case", 7, "Admin", "kx20demo", 0, 0},
        {"configured, newServer 1 alone", 7, "", "", 1, 0},
        {"no configured login", 9, "", "", 0, 0},
        // Another process may emulate that one: every appliance here keeps quiet.
        {"select names no appliance here", 42, "admin", "kx20demo", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_client->Send(SelectRequest(c.id));
        m_client->Send(LoginBlock(c.user, c.password, c.newServer));
        const std::vector<Datagram> replies = m_client->ReceiveAll(200);
        if (c.expected < 0) {
            EXPECT_TRUE(replies.empty());
            continue;
        }
        ASSERT_EQ(replies.size(), 1u) << "only the selected appliance answers";
        const Datagram& r = replies[0];
        ASSERT_EQ(r.bytes.size(), 592u);
        EXPECT_EQ(r.from, c.id == 3 ? "127.0.0.2" : c.id == 7 ? "127.0.0.3" : "127.0.0.4");
        EXPECT_EQ(GetInt(r.bytes, kLanguage), c.expected);
        EXPECT_EQ(TextAt(r.bytes, kHostName, 20), c.id == 3 ? "" : "fileserver");
    }
    StopClean();
}

// ---- Package transfer ----

TEST_F(ApplianceTest, PackageOfThreeChunksIsStoredByteExact)
{
    const Bytes file = ThreeChunkPackage();
    for (const bool acked : {true, false}) {
        SCOPED_TRACE(acked ? "acknowledged" : "unacknowledged");
        json appliance = NewAppliance(3, "127.0.0.2");
        if (!acked)
            appliance["versionText"] = nullptr; // version 0: no acknowledgements
        Start({appliance});
        m_client->Send(SelectRequest(3));
        m_client->Send(CommandHeader(3 + 1, static_cast<std::int32_t>(file.size())));
        for (std::int32_t seq = 1; seq <= 3; ++seq) {
            if (acked) {
                EXPECT_EQ(m_client->Exchange(Chunk(file, seq - 1, seq)),
                          "RSOK:" + std::to_string(seq));
            } else {
                m_client->Send(Chunk(file, seq - 1, std::nullopt));
            }
        }
        if (!acked) {
            EXPECT_TRUE(m_client->ReceiveAll(200).empty()) << "version 0 does not acknowledge";
        }
        StopClean();
        EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "pkg-3-1.bin"), file);
        fs::remove_all(m_emulator->StateDir());
    }
}

TEST_F(ApplianceTest, ChunkFaultIsFollowedByAcceptedResend)
{
    const Bytes file = ThreeChunkPackage();
    const struct {
        const char* fault;
        std::string firstAnswer; // to the first arrival of chunk 2; "" for none
    } cases[] = {
        {"RSFail", "RSFail"},
        {"wrongSeq", "RSOK:1"},
        {"drop", ""}, // taken, but not acknowledged: the resend must not be stored twice
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        json appliance = NewAppliance(3, "127.0.0.2");
        appliance["faults"] = {{"chunks", {{{"seq", 2}, {"reply", c.fault}}}}};
        Start({appliance});
        m_client->Send(SelectRequest(3));
        m_client->Send(CommandHeader(4, static_cast<std::int32_t>(file.size())));
        EXPECT_EQ(m_client->Exchange(Chunk(file, 0, 1)), "RSOK:1");
        EXPECT_EQ(m_client->Exchange(Chunk(file, 1, 2), 300), c.firstAnswer);
        EXPECT_EQ(m_client->Exchange(Chunk(file, 1, 2)), "RSOK:2");
        EXPECT_EQ(m_client->Exchange(Chunk(file, 2, 3)), "RSOK:3");
        StopClean();
        EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "pkg-3-1.bin"), file);
        fs::remove_all(m_emulator->StateDir());
    }
}

// ---- Settings message and state ----

TEST_F(ApplianceTest, SettingsAreAnsweredWithTheConfiguredCodeAfterTheDelay)
{
    json appliance = ConfiguredAppliance(7, "127.0.0.3");
    appliance["results"] = {{"2", {{"code", 25}, {"delayMs", 400}}}};
    Start({appliance});
    LogIn(7, "admin", "kx20demo", 0);

    const auto sent = Clock::now();
    EXPECT_EQ(SendSettings(7, Record("backup-host", 2), 2000), "Daze_Zovaza_002:25");
    const auto waited = Clock::now() - sent;
    EXPECT_GE(waited, std::chrono::milliseconds(400));
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
    // An operation without an entry succeeds at once.
    EXPECT_EQ(SendSettings(7, Record("fileserver", 5), 300), "Daze_Zovaza_002:0");
    StopClean();
}

TEST_F(ApplianceTest, RecordTravelsBothWaysByteForByteOverRawHexBase)
{
    // Every byte non-zero, so a field stored whole or a byte lost anywhere shows.
    Bytes base(592);
    for (std::size_t i = 0; i < base.size(); ++i)
        base[i] = static_cast<std::uint8_t>(1 + (i * 7) % 255);
    json appliance = ConfiguredAppliance(7, "127.0.0.3");
    appliance["record"] = {
        {"rawHex", Hex(base)}, {"hostName", "lab"}, {"operation", 0}, {"adminPassword", "pw"}};
    Start({appliance});

    Bytes expected = base;
    PutText(expected, kHostName, "lab");
    PutInt(expected, kOperation, 0);
    PutText(expected, kAdminPassword, "pw");
    PutInt(expected, kLanguage, 1); // the login verdict
    m_client->Send(SelectRequest(7));
    m_client->Send(LoginBlock("admin", "kx20demo", 0));
    const std::optional<Datagram> reply = m_client->Receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes, expected);

    // Sent back as a setup, it becomes the configuration, byte for byte.
    Bytes setup = reply->bytes;
    PutInt(setup, kLanguage, 850);
    EXPECT_EQ(SendSettings(7, setup), "Daze_Zovaza_002:0");
    EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "record-7.bin"), setup);
    m_client->Send(SelectRequest(7));
    m_client->Send(LoginBlock("admin", "kx20demo", 0));
    const std::optional<Datagram> again = m_client->Receive();
    ASSERT_TRUE(again);
    PutInt(setup, kLanguage, 1);
    EXPECT_EQ(again->bytes, setup);
    StopClean();
}

TEST_F(ApplianceTest, SetupSurvivesRestartWithTheSameStateFolder)
{
    Start({NewAppliance(3, "127.0.0.2")});
    LogIn(3, "", "", 1);
    EXPECT_EQ(SendSettings(3, Record("renamed", 0)), "Daze_Zovaza_002:0");
    // Other operations borrow the record's fields: they do not change the configuration.
    EXPECT_EQ(SendSettings(3, Record("0.60", 1)), "Daze_Zovaza_002:0");
    StopClean();

    Start({NewAppliance(3, "127.0.0.2")});
    m_client->Send(DiscoveryRequest());
    const std::optional<Datagram> reply = m_client->Receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(TextAt(reply->bytes, 4, 20), "renamed");
    // Configured now, it no longer takes a new-server login.
    m_client->Send(SelectRequest(3));
    m_client->Send(LoginBlock("", "", 1));
    const std::optional<Datagram> login = m_client->Receive();
    ASSERT_TRUE(login);
    EXPECT_EQ(GetInt(login->bytes, kLanguage), 0);
    StopClean();
}

TEST_F(ApplianceTest, ReplyFaultsSilenceCutOrPrecedeTheAnswer)
{
    enum Exchange { Discovery, Login, Settings };
    const std::size_t stray = 30; // an unrelated text datagram
    const struct {
        const char* name;
        json faults;
        Exchange exchange;
        std::vector<std::size_t> sizes; // of the datagrams that arrive, in order
    } cases[] = {
        {"deaf", {{"silent", {"all"}}}, Discovery, {}},
        {"short discovery reply", {{"short", {{"discovery", 100}}}}, Discovery, {100}},
        {"stray before discovery reply", {{"stray", {"discovery"}}}, Discovery, {stray, 224}},
        {"login ignored", {{"silent", {"login"}}}, Login, {}},
        {"short settings reply", {{"short", {{"login", 300}}}}, Login, {300}},
        {"stray before settings reply", {{"stray", {"login"}}}, Login, {stray, 592}},
        {"settings ignored", {{"silent", {"settings"}}}, Settings, {}},
        {"short result", {{"short", {{"result", 5}}}}, Settings, {5}},
        {"stray before result", {{"stray", {"result"}}}, Settings, {stray, 18}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json appliance = NewAppliance(3, "127.0.0.2");
        appliance["faults"] = c.faults;
        Start({appliance});
        if (c.exchange == Discovery) {
            m_client->Send(DiscoveryRequest());
        } else {
            m_client->Send(SelectRequest(3));
            m_client->Send(LoginBlock("", "", 1));
        }
        if (c.exchange == Settings) {
            m_client->ReceiveAll(200); // the login's answer
            m_client->Send(CommandHeader(3, 0));
            m_client->Send(Record("lab", 0));
        }
        std::vector<std::size_t> sizes;
        for (const Datagram& d : m_client->ReceiveAll(200))
            sizes.push_back(d.bytes.size());
        EXPECT_EQ(sizes, c.sizes);
        StopClean();
        fs::remove_all(m_emulator->StateDir());
    }
}

// ---- Checks of what arrives, and the trace ----

TEST_F(ApplianceTest, ProtocolViolationIsCountedAndFailsStrictRun)
{
    const Bytes file = ThreeChunkPackage();
    Bytes badSum = Chunk(file, 0, 1);
    badSum[1024] ^= 0xFF;
    Bytes noHash = file;
    noHash[0] = '!';
    const struct {
        const char* name;
        std::vector<Bytes> datagrams; // after a select request for appliance 3
        std::string violation;
        std::string answer; // to the last datagram; "" for none
    } cases[] = {
        {"bad checksum", {CommandHeader(4, 3000), badSum}, "checksum mismatch", "RSFail"},
        {"no message of that size", {Bytes(591, 0)}, "591 bytes is no message", ""},
        {"unknown command word", {CommandHeader(40, 0)}, "unknown word 40", ""},
        {"record without header", {Record("x", 0)}, "without a header", ""},
        {"chunk without header", {Chunk(file, 0, 1)}, "without a package header", ""},
        {"sequence skipped", {CommandHeader(4, 3000), Chunk(file, 1, 2)}, "out of order", "RSFail"},
        {"package without '#'", {CommandHeader(4, 10), Chunk(noHash, 0, 1)}, "'#'", "RSOK:1"},
        {"more than the size",
         {CommandHeader(4, 1024), Chunk(file, 0, 1), Chunk(file, 1, 2)},
         "more bytes than the header's size",
         ""},
    };
    // Without a trace nothing of it is built; every check is still made.
    for (const bool traced : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (traced ? ", traced" : ", untraced"));
            Start({NewAppliance(3, "127.0.0.2")}, traced);
            m_client->Send(SelectRequest(3));
            for (std::size_t i = 0; i + 1 < c.datagrams.size(); ++i)
                m_client->Send(c.datagrams[i]);
            m_client->ReceiveAll(200); // answers to the datagrams before the last
            EXPECT_EQ(m_client->Exchange(c.datagrams.back(), 300), c.answer);
            const Exit e = m_emulator->Stop();
            EXPECT_EQ(e.status, 1) << "--strict fails the run";
            EXPECT_NE(e.out.find("violations: 1\n"), std::string::npos) << e.out;
            EXPECT_NE(e.err.find(c.violation), std::string::npos) << e.err;
            EXPECT_EQ(fs::exists(m_emulator->TracePath()), traced);
            fs::remove_all(m_emulator->StateDir());
            fs::remove(m_emulator->TracePath());
        }
    }
}

TEST_F(ApplianceTest, LoginBeforeAnySelectIsAViolation)
{
    Start({NewAppliance(3, "127.0.0.2")});
    EXPECT_EQ(m_client->Exchange(LoginBlock("", "", 1), 300), "");
    const Exit e = m_emulator->Stop();
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find("not selected"), std::string::npos) << e.err;
}

TEST_F(ApplianceTest, TraceHasALinePerDatagramWithPasswordsMasked)
{
    json appliance = ConfiguredAppliance(7, "127.0.0.3");
    appliance["password"] = "Login-Secret";
    appliance["record"]["adminPassword"] = "Admin-Secret";
    appliance["record"]["ispPassword"] = "Isp-Secret";
    Start({appliance});
    LogIn(7, "admin", "Login-Secret", 0);
    Bytes record = Record("fileserver", 0);
    PutText(record, kAdminPassword, "New-Admin-Secret");
    PutText(record, kIspPassword, "New-Isp-Secret");
    EXPECT_EQ(SendSettings(7, record), "Daze_Zovaza_002:0");
    StopClean();

    std::istringstream trace(ReadFile(m_emulator->TracePath()));
    std::vector<std::string> kinds;
    for (std::string line; std::getline(trace, line);) {
        const json j = json::parse(line);
        kinds.push_back(j.at("dir").get<std::string>() + " " + j.at("kind").get<std::string>());
        EXPECT_TRUE(j.contains("time") && j.contains("peer") && j.contains("size")) << line;
    }
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"in select-request", "in login-block", "out settings-reply",
                                        "in settings-header", "in record", "out result"}));
    const std::string all =
        ReadFile(m_emulator->TracePath()) + ReadFile(m_emulator->StateDir() / "appliance-7.json");
    for (const char* secret : {"Login-Secret", "Admin-Secret", "Isp-Secret"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    EXPECT_NE(all.find("\"***\""), std::string::npos);
}

} // namespace
