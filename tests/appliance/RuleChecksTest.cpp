// SPDX-License-Identifier: GPL-3.0-or-later
// Every rule the emulator checks, broken one at a time by a client that is otherwise correct:
// each is one violation, on the trace line of the datagram that breaks it, answered as the
// protocol answers a refusal, and nothing stored changes because of it.

#include "ApplianceFixture.h"

#include <set>

namespace {

// One datagram and the text of the answer expected to it; none: no answer is waited for.
struct Step {
    // An answer of "" differs from none: it makes the client wait and compare, while none sends
    // the datagram and moves on at once.
    Bytes datagram;
    std::optional<std::string> answer;
};

using Steps = std::vector<Step>;

Steps Concat(std::initializer_list<Steps> parts)
{
    Steps all;
    // The parts are copied in the order given, which is the order in which the datagrams are sent.
    for (const Steps& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Chunks `from` to `to` (from 1) of `file`, acknowledged or without sequence numbers.
Steps Chunks(const Bytes& file, std::int32_t from, std::int32_t to, bool acked = true)
{
    Steps steps;
    // Sequence numbers start at 1 and positions in the file at 0. A range with from above to gives
    // no steps.
    for (std::int32_t seq = from; seq <= to; ++seq) {
        if (acked)
            steps.push_back({Chunk(file, static_cast<std::size_t>(seq - 1), seq),
                             "RSOK:" + std::to_string(seq)});
        else
            steps.push_back({Chunk(file, static_cast<std::size_t>(seq - 1), std::nullopt), {}});
    }
    return steps;
}

Steps Package(std::int32_t id, const Bytes& file, bool acked = true)
{
    // Rounded up to whole chunks: 4396 bytes give (4396 + 1023) / 1024 = 5. The header that
    // precedes them gets no answer.
    const auto chunks = static_cast<std::int32_t>((file.size() + 1023) / 1024);
    return Concat({{{CommandHeader(id + 1, static_cast<std::int32_t>(file.size())), {}}},
                   Chunks(file, 1, chunks, acked)});
}

// The record is taken by value, so the caller's bytes stay as they are. The offset must lie inside
// it.
Bytes WithByte(Bytes b, std::size_t offset, std::uint8_t value)
{
    b[offset] = value;
    return b;
}

constexpr std::size_t kReserved = 450, kDhcpFlag = 320;

// A setup record whose host name fills its 20 bytes.
Bytes HostNameWithoutNul()
{
    Bytes r = Record("", 0);
    // The rest of the record stays valid, so the missing NUL is the one rule broken.
    std::fill(r.begin(), r.begin() + 20, static_cast<std::uint8_t>('h'));
    return r;
}

// The names of the stored files (the decoded state file aside) and the package's bytes.
std::set<std::string> StoredNames(const fs::path& dir)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        // The state file changes with every message; "current-" and "gen-" hold the files.
        const std::string name = e.path().filename().string();
        if (name.rfind("appliance-", 0) != 0 && name.rfind("current-", 0) != 0 &&
            name.rfind("gen-", 0) != 0)
            names.insert(name);
    }
    return names;
}

// Each case is played as before, bad, after in a fresh emulator and must end with exactly one
// violation. The steps around the bad one therefore have to be correct in themselves, and their
// number in "before" also locates the bad datagram in the trace.
struct RuleCase {
    const char* name;
    bool configured; // appliance 7 with a login; otherwise the new appliance 3
    bool acks;       // the appliance's version is 1; otherwise 0
    Steps before;
    Step bad;
    std::string violation;
    Steps after;
    std::set<std::string> stored; // besides the state file, at the end
};

// The empty class gives these tests a suite name of their own while keeping the fixture's helpers.
class RuleChecks : public ApplianceTest {};

TEST_F(RuleChecks, EachBrokenRuleIsOneViolationOnItsDatagramAndChangesNothingStored)
{
    // Five chunks, the last with 300 bytes of the file, leave room to break a rule in the middle
    // and still complete the package.
    const Bytes file = PatternPackage(4 * 1024 + 300, 13, 1);
    const std::string failed = "Daze_Zovaza_002:4";
    // The "" expected for the login is the text of a settings reply: it begins with the host name,
    // which is empty for a new appliance. For the same reason the configured appliance's reply
    // reads "fileserver" in the last case.
    const Steps newLogin = {{SelectRequest(3), {}}, {LoginBlock("", "", 1), ""}};
    const Steps settings = {{CommandHeader(3, 0), {}}};
    const Steps package = Package(3, file);
    const std::set<std::string> packageOnly = {"pkg-3-1.bin"};
    // What follows the bad datagram shows its effect. A refused chunk must not advance the
    // sequence: after two good chunks and the refused one, chunk 3 is still acknowledged as
    // RSOK:3. A package header with a wrong tag is a violation but still takes effect, so its five
    // chunks are acknowledged and stored. A settings header left without its record is noticed
    // only when the next datagram arrives, so the select request carries that violation.
    const RuleCase cases[] = {
        {"1025-byte chunk amid acknowledged ones: refused, stored nowhere",
         false,
         true,
         Concat({newLogin, {{CommandHeader(4, 4 * 1024 + 300), {}}}, Chunks(file, 1, 2)}),
         {Chunk(file, 2, std::nullopt), "RSFail"},
         "1025-byte chunk to an appliance that acknowledges",
         Chunks(file, 3, 5),
         packageOnly},
        {"1029-byte chunk to version 0: stored nowhere",
         false,
         false,
         Concat({newLogin, {{CommandHeader(4, 4 * 1024 + 300), {}}}, Chunks(file, 1, 1, false)}),
         {Chunk(file, 1, 2), {}},
         "1029-byte chunk to an appliance of version 0",
         Chunks(file, 2, 5, false),
         packageOnly},
        {"chunks after a lost header: no size of the earlier package",
         false,
         true,
         Concat({newLogin, package}),
         {Chunk(file, 0, 1), {}},
         "chunk without a package header",
         {},
         packageOnly},
        {"operation 6",
         false,
         true,
         Concat({newLogin, settings}),
         {Record("lab", 6), failed},
         "operation 6 is none of 0 to 5",
         {},
         {}},
        {"operation 0 without a package",
         false,
         true,
         Concat({newLogin, settings}),
         {Record("lab", 0), failed},
         "operation 0 without a package before it",
         {},
         {}},
        {"operation 4 without a package",
         false,
         true,
         Concat({newLogin, settings}),
         {Record("lab", 4), failed},
         "operation 4 without a package before it",
         {},
         {}},
        {"operation 2 after a package",
         false,
         true,
         Concat({newLogin, package, settings}),
         {Record("lab", 2), "Daze_Zovaza_002:5"},
         "operation 2 takes no package",
         {},
         packageOnly},
        {"reserved bytes changed",
         false,
         true,
         Concat({newLogin, package, settings}),
         {WithByte(Record("lab", 0), kReserved, 1), failed},
         "reserved bytes 450-451 changed",
         {},
         packageOnly},
        {"host name without its NUL",
         false,
         true,
         Concat({newLogin, package, settings}),
         {HostNameWithoutNul(), failed},
         "hostName fills its 20 bytes with no NUL",
         {},
         packageOnly},
        {"flag neither \"1\" nor \"0\"",
         false,
         true,
         Concat({newLogin, package, settings}),
         {WithByte(Record("lab", 0), kDhcpFlag, '2'), failed},
         "dhcpFlag is neither",
         {},
         packageOnly},
        {"select tag that no discovery gives",
         false,
         true,
         {},
         {SelectRequest(3, 1), {}},
         "select request: serverTag 1",
         {},
         {}},
        {"package header tag that no discovery gives",
         false,
         true,
         newLogin,
         {CommandHeader(4, 4 * 1024 + 300, 2), {}},
         "package header: serverTag 2",
         Chunks(file, 1, 5),
         packageOnly},
        {"settings header tag that no discovery gives",
         false,
         true,
         newLogin,
         {CommandHeader(3, 0, 1), {}},
         "settings header: serverTag 1",
         {},
         {}},
        {"settings header followed by a select: on the select",
         false,
         true,
         Concat({newLogin, settings}),
         {SelectRequest(3), {}},
         "settings header not followed by its record",
         {},
         {}},
        {"login marked new for a configured appliance: refused",
         true,
         true,
         {{SelectRequest(7), {}}},
         {LoginBlock("", "", 1), "fileserver"},
         "login block marked new (newServer 1) for a configured appliance",
         {},
         {}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        json appliance =
            c.configured ? ConfiguredAppliance(7, "127.0.0.3") : NewAppliance(3, "127.0.0.2");
        if (!c.acks)
            appliance["versionText"] = nullptr;
        Start({appliance});
        const auto run = [&](const Step& step) {
            if (step.answer) {
                EXPECT_EQ(m_client->Exchange(step.datagram), *step.answer);
            } else {
                m_client->Send(step.datagram);
            }
        };
        for (const Step& step : c.before)
            run(step);
        // Nothing may be waiting before the bad datagram goes out, or an earlier answer would be
        // taken for its own.
        EXPECT_TRUE(m_client->ReceiveAll(50).empty());
        // Unlike in the other steps, a missing answer is verified here: none becomes "", and the
        // client waits 300 ms for something to arrive.
        EXPECT_EQ(m_client->Exchange(c.bad.datagram, 300), c.bad.answer.value_or(""));
        for (const Step& step : c.after)
            run(step);
        const Exit e = m_emulator->Stop();
        EXPECT_NE(e.out.find("violations: 1\n"), std::string::npos) << e.out << e.err;
        EXPECT_NE(e.err.find(c.violation), std::string::npos) << e.err;

        // The violation is on the trace line of the datagram that broke the rule.
        std::istringstream trace(ReadFile(m_emulator->TracePath()));
        // Counts the incoming lines from 0, so the bad datagram has the index before.size(). For
        // operation 6, select, login and header are 0 to 2 and the record is 3.
        std::size_t in = 0;
        for (std::string line; std::getline(trace, line);) {
            const json j = json::parse(line);
            if (j.at("dir") != "in")
                continue;
            // Checked in both directions: the bad datagram's line must have violations, and the
            // other incoming lines must not.
            EXPECT_EQ(j.contains("violations"), in == c.before.size()) << line;
            if (in++ == c.before.size()) {
                EXPECT_NE(j.at("violations").dump().find(c.violation), std::string::npos) << line;
            }
        }
        // The set must match exactly, so a file stored because of the bad datagram fails the case
        // just as a missing one does.
        EXPECT_EQ(StoredNames(m_emulator->StateDir()), c.stored);
        if (c.stored.contains("pkg-3-1.bin")) {
            EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "pkg-3-1.bin"), file);
        }
        // The next case reuses the same paths and expects a new appliance, an exact set of files
        // and a trace that starts at its own first datagram.
        fs::remove_all(m_emulator->StateDir());
        fs::remove(m_emulator->TracePath());
    }
}

// A record that breaks a rule is answered with the failure code the configuration gives.
TEST_F(RuleChecks, TheFailureCodeOfARefusedRecordIsConfigurable)
{
    json appliance = NewAppliance(3, "127.0.0.2");
    // The entry for 0 has both codes, so the answer shows which one was used; the entry for 6
    // shows that an operation outside 0 to 5 can have a failure code too, even a negative one.
    appliance["results"] = {{"0", {{"code", 0}, {"failureCode", 77}}},
                            {"6", {{"failureCode", -3}}}};
    Start({appliance});
    LogIn(3, "", "", 1);
    // No package was sent before this operation 0, so the record is refused and answered with 77
    // instead of the configured code 0.
    EXPECT_EQ(SendSettings(3, Record("lab", 0)), "Daze_Zovaza_002:77");
    EXPECT_EQ(SendSettings(3, Record("lab", 6)), "Daze_Zovaza_002:-3");
    const Exit e = m_emulator->Stop();
    EXPECT_NE(e.out.find("violations: 2\n"), std::string::npos) << e.out << e.err;
    // Both records were refused, so neither may have left this file behind.
    EXPECT_FALSE(fs::exists(m_emulator->StateDir() / "received-3.bin"));
}

} // namespace
