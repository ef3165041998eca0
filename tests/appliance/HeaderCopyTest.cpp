// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of the package header, which a network delivers late: the emulator keeps the transfer
// they belong to, and only the sender starting the package again, or a different header, begins
// a new one. First every position of a copy from plain sockets, then the wizard's own sender
// through a relay that delivers the header a second time amid the chunks.

#include "ApplianceFixture.h"

#include <map>

#include "protocol/CComm.h"
#include "protocol/PackageSender.h"
#include "support/UdpRelay.h"

namespace {

// The package a case sends, and a second one of another size.
const Bytes kFirst = ThreeChunkPackage();
const Bytes kSecond = PatternPackage(4 * 1024 + 100, 13);

struct Message {
    enum Kind { Header, Chunk, SettingsHeader, Record } kind;
    int chunk = 0;       // the chunk's index, from 0
    bool second = false; // of the second package
};

constexpr Message H{Message::Header}, SH{Message::SettingsHeader}, R{Message::Record};
constexpr Message C(int i)
{
    return {Message::Chunk, i};
}
constexpr Message H2{Message::Header, 0, true};
constexpr Message C2(int i)
{
    return {Message::Chunk, i, true};
}

struct CopyCase {
    const char* name;
    bool acks;
    std::vector<Message> messages;
    std::map<std::string, Bytes> packages; // what the state folder holds whole afterwards
    std::vector<std::string> parts;        // and left incomplete
};

std::vector<std::string> Parts(const fs::path& dir)
{
    std::vector<std::string> parts;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (e.path().extension() == ".part")
            parts.push_back(e.path().filename().string());
    }
    return parts;
}

TEST_F(ApplianceTest, ACopyOfThePackageHeaderKeepsTheTransferAndOnlyANewStartBeginsAgain)
{
    const CopyCase cases[] = {
        {"a copy amid the chunks",
         true,
         {H, C(0), H, C(1), C(2), SH, R},
         {{"pkg-3-1.bin", kFirst}},
         {}},
        {"a copy after the last chunk",
         true,
         {H, C(0), C(1), C(2), H, SH, R},
         {{"pkg-3-1.bin", kFirst}},
         {}},
        {"a copy between the settings header and its record",
         true,
         {H, C(0), C(1), C(2), SH, H, R},
         {{"pkg-3-1.bin", kFirst}},
         {}},
        {"the sender starting the package again",
         true,
         {H, C(0), C(1), H, C(0), C(1), C(2), SH, R},
         {{"pkg-3-2.bin", kFirst}},
         {"pkg-3-1.bin.part"}},
        {"the sender starting it again after it was whole",
         true,
         {H, C(0), C(1), C(2), H, C(0), C(1), C(2), SH, R},
         {{"pkg-3-1.bin", kFirst}, {"pkg-3-2.bin", kFirst}},
         {}},
        {"a different header",
         true,
         {H, C(0), C(1), H2, C2(0), C2(1), C2(2), C2(3), C2(4), SH, R},
         {{"pkg-3-2.bin", kSecond}},
         {"pkg-3-1.bin.part"}},
        {"unacknowledged: a copy amid the chunks",
         false,
         {H, C(0), H, C(1), C(2), SH, R},
         {{"pkg-3-1.bin", kFirst}},
         {}},
        {"unacknowledged: the package again after it was whole",
         false,
         {H, C(0), C(1), C(2), H, C(0), C(1), C(2), SH, R},
         {{"pkg-3-1.bin", kFirst}, {"pkg-3-2.bin", kFirst}},
         {}},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        json appliance = NewAppliance(3, "127.0.0.2");
        if (!c.acks)
            appliance["versionText"] = nullptr;
        Start({appliance});
        LogIn(3, "", "", 1);
        std::string result;
        for (const Message& m : c.messages) {
            const Bytes& file = m.second ? kSecond : kFirst;
            switch (m.kind) {
            case Message::Header:
                m_client->Send(CommandHeader(4, static_cast<std::int32_t>(file.size())));
                break;
            case Message::Chunk:
                if (c.acks)
                    ASSERT_EQ(m_client->Exchange(Chunk(file, m.chunk, m.chunk + 1)),
                              "RSOK:" + std::to_string(m.chunk + 1));
                else
                    m_client->Send(Chunk(file, m.chunk, std::nullopt));
                break;
            case Message::SettingsHeader:
                m_client->Send(CommandHeader(3, 0));
                break;
            case Message::Record:
                result = m_client->Exchange(Record("lab", 0));
                break;
            }
        }
        EXPECT_EQ(result, "Daze_Zovaza_002:0");
        StopClean();
        for (const auto& [name, bytes] : c.packages)
            EXPECT_EQ(ReadBytes(m_emulator->StateDir() / name), bytes) << name;
        EXPECT_EQ(Parts(m_emulator->StateDir()), c.parts);
        fs::remove_all(m_emulator->StateDir());
    }
}

// The wizard's sender and the emulator behind a relay, which passes every datagram once and the
// package header a second time amid the chunks.
class RelayedHeaderCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        KX20_REQUIRE_PRIVATE_NETWORK();
        std::string pattern = (fs::temp_directory_path() / "kx20-header-copy-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        std::string error;
        ASSERT_TRUE(m_relay.Start(error)) << error;
        m_emulator = std::make_unique<Emulator>(m_dir);
    }
    void TearDown() override
    {
        m_emulator.reset();
        m_relay.Stop();
        if (!m_dir.empty())
            fs::remove_all(m_dir);
    }

    fs::path m_dir;
    UdpRelay m_relay;
    std::unique_ptr<Emulator> m_emulator;
};

TEST_F(RelayedHeaderCopy, TheTransferCompletesByteExactWhenTheHeaderComesAgainLate)
{
    constexpr int kChunks = 64;
    constexpr int kCopyAfter = 20;
    m_relay.SetFaults({.lateCopySize = 100, .lateCopyAfter = kCopyAfter}, {});
    json appliance = NewAppliance(7, "127.0.0.2");
    ASSERT_TRUE(m_emulator->Start({{"appliances", {appliance}}},
                                  {"--port", "17788", "--reply-port", "17789"}));
    CComm comm;
    comm.Open();
    ASSERT_TRUE(comm.SetDestinations({"127.255.255.255"}));
    const Bytes select = SelectRequest(7);
    comm.Broadcast(select.data(), select.size());
    comm.EndExchange();

    const Bytes package = PatternPackage(kChunks * 1024 - 300, 11);
    const fs::path path = m_dir / "setup.pkg";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(package.data()),
               static_cast<std::streamsize>(package.size()));
    std::vector<std::string> warnings;
    PackageSenderHooks hooks;
    hooks.warning = [&warnings](const std::string& text) { warnings.push_back(text); };
    hooks.choosePackage = [] { return std::optional<std::string>(); };
    PackageJob job{{path.string(), false, 0}, true, 7, 0};
    EXPECT_TRUE(SendPackage(comm, job, hooks));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    comm.Close();

    EXPECT_EQ(m_relay.ToAppliance().lateCopies, 1);
    const Exit e = m_emulator->Stop();
    EXPECT_EQ(e.status, 0) << e.out << e.err; // --strict: no violation either
    EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "pkg-7-1.bin"), package);
    // The copy came amid the chunks: after the ones before the relay let it go.
    const std::string kept = "the same as the current transfer's (" +
                             std::to_string((kCopyAfter - 1) * 1024) + " of " +
                             std::to_string(package.size()) + " bytes)";
    EXPECT_NE(ReadFile(m_emulator->TracePath()).find(kept), std::string::npos) << kept;
}

} // namespace
