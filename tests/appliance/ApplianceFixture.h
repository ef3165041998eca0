// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The emulator driven from plain sockets: every message built here from its wire layout, every
// answer read from its bytes. The test process runs in a private network namespace, so the
// broadcasts to 127.255.255.255 stay inside it.

#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "support/EmulatorProcess.h"
#include "support/NetNamespace.h"

namespace fs = std::filesystem;

using json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// ---- Wire formats ----

inline void PutInt(Bytes& b, std::size_t offset, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

inline std::int32_t GetInt(const Bytes& b, std::size_t offset)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t{b[offset + i]} << (8 * i);
    return static_cast<std::int32_t>(u);
}

inline void PutText(Bytes& b, std::size_t offset, const std::string& text)
{
    std::copy(text.begin(), text.end(), b.begin() + static_cast<std::ptrdiff_t>(offset));
    b[offset + text.size()] = 0;
}

// The text of a field: up to its NUL within the width.
inline std::string TextAt(const Bytes& b, std::size_t offset, std::size_t width)
{
    std::string s(b.begin() + static_cast<std::ptrdiff_t>(offset),
                  b.begin() + static_cast<std::ptrdiff_t>(offset + width));
    return s.substr(0, s.find('\0'));
}

inline std::string AsText(const Bytes& b)
{
    return TextAt(b, 0, b.size());
}

inline Bytes DiscoveryRequest()
{
    Bytes b(1024, 0);
    PutText(b, 0, "Daze_Zovaza_001");
    return b;
}

inline Bytes SelectRequest(std::int32_t serverId, std::int32_t tag = 0)
{
    Bytes b(10, 0);
    PutInt(b, 0, serverId - 1);
    PutInt(b, 4, tag);
    return b;
}

inline Bytes LoginBlock(const std::string& user, const std::string& password,
                        std::int32_t newServer)
{
    Bytes b(76, 0);
    PutText(b, 0, user);
    PutText(b, 50, password);
    PutInt(b, 72, newServer);
    return b;
}

inline Bytes CommandHeader(std::int32_t word, std::int32_t size, std::int32_t tag = 0)
{
    Bytes b(100, 0);
    PutInt(b, 0, word);
    PutInt(b, 4, tag);
    PutInt(b, 8, size);
    return b;
}

// The payload of chunk `index` (from 0) of `file`, filler zero, its checksum and sequence.
inline Bytes Chunk(const Bytes& file, std::size_t index, std::optional<std::int32_t> seq)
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
inline constexpr std::size_t kHostName = 0, kDescription = 160, kIspPassword = 285, kLanguage = 452,
                             kOperation = 456, kAdminPassword = 470;

inline Bytes Record(const std::string& hostName, std::int32_t operation)
{
    Bytes b(592, 0);
    PutText(b, kHostName, hostName);
    PutInt(b, kLanguage, 437);
    PutInt(b, kOperation, operation);
    return b;
}

// A package of `size` bytes starting with '#', whose bytes follow a pattern that differs from
// chunk to chunk (`step` and `offset` vary it), so a misplaced chunk shows.
inline Bytes PatternPackage(std::size_t size, unsigned step, unsigned offset = 0)
{
    Bytes file(size);
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<std::uint8_t>(i * step + i / 1024 + offset);
    file[0] = '#';
    return file;
}

// A package of two full chunks and 452 bytes, every chunk different.
inline Bytes ThreeChunkPackage()
{
    return PatternPackage(2 * 1024 + 452, 31);
}

inline std::string Hex(const Bytes& b)
{
    std::ostringstream out;
    for (const std::uint8_t v : b)
        out << "0123456789abcdef"[v >> 4] << "0123456789abcdef"[v & 15];
    return out.str();
}

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline Bytes ReadBytes(const fs::path& path)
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
    bool Start(const json& config, const std::vector<std::string>& extraArgs = {})
    {
        return EmulatorProcess::Start(config.dump(2), extraArgs);
    }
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
        OpenReplyPort();
    }
    ~Client()
    {
        close(m_send);
        CloseReplyPort();
    }
    bool Ready() const { return m_send >= 0 && m_bound; }

    // Port 7789 as the wizard holds it during an exchange, and free between exchanges.
    void OpenReplyPort()
    {
        m_reply = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(7789);
        m_bound = bind(m_reply, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    }
    void CloseReplyPort()
    {
        if (m_reply >= 0)
            close(m_reply);
        m_reply = -1;
        m_bound = false;
    }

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

inline json NewAppliance(std::int32_t id, const std::string& address)
{
    return {{"serverId", id},
            {"address", address},
            {"versionText", "SetupVersion-1"},
            {"record", {{"hostName", ""}}}};
}

inline json ConfiguredAppliance(std::int32_t id, const std::string& address)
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

    // A package sent as the wizard sends it to an appliance that acknowledges chunks, each chunk
    // acknowledged, before the settings of a setup, a disk service or a firmware update.
    void SendPackage(std::int32_t id, const Bytes& file)
    {
        m_client->Send(CommandHeader(id + 1, static_cast<std::int32_t>(file.size())));
        const std::size_t chunks = (file.size() + 1023) / 1024;
        for (std::size_t i = 0; i < chunks; ++i) {
            const auto seq = static_cast<std::int32_t>(i + 1);
            ASSERT_EQ(m_client->Exchange(Chunk(file, i, seq)), "RSOK:" + std::to_string(seq));
        }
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
