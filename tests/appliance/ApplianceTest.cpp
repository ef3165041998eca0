// SPDX-License-Identifier: GPL-3.0-or-later
// kx20-appliance driven from plain sockets: discovery, login, package transfer, settings and
// result, the answer faults, the checks of what arrives and the trace.

#include "ApplianceFixture.h"

#include <thread>

namespace {

// ---- Discovery and login ----

TEST_F(ApplianceTest, DiscoveryIsAnsweredByEveryApplianceAsOftenAsConfigured)
{
    // Each emulated appliance has its own loopback address, so the sender's address can be checked
    // against the id inside the reply.
    json twice = NewAppliance(3, "127.0.0.2");
    twice["discoveryReplies"] = 2;
    json unversioned = ConfiguredAppliance(7, "127.0.0.3");
    unversioned["versionText"] = nullptr;
    Start({twice, unversioned});

    m_client->Send(DiscoveryRequest());
    const std::vector<Datagram> replies = m_client->ReceiveAll();

    // Two replies from appliance 3 and one from appliance 7, for which this test sets no reply
    // count.
    ASSERT_EQ(replies.size(), 3u);
    int fromNew = 0;
    for (const Datagram& d : replies) {
        // The parts read below add up to this size: 4 bytes of id, 20 of host name, 80 of text at
        // offset 24 and 120 from offset 104 on make 224. A shorter reply has to end the test here,
        // because the following reads index the bytes without a bounds check.
        ASSERT_EQ(d.bytes.size(), 224u);
        // The order of arrival is left open, so the id at offset 0 sorts the replies; whatever is
        // not 3 must then be 7.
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
            // The whole tail from 104 to 223 is compared, so a leftover version text or stale
            // memory in it would show.
            EXPECT_EQ(Bytes(d.bytes.begin() + 104, d.bytes.end()), Bytes(120, 0))
                << "no version text, and the unread bytes are zero";
        }
    }
    EXPECT_EQ(fromNew, 2);
    StopClean();
}

TEST_F(ApplianceTest, LoginIsAnsweredBySelectedApplianceWithItsVerdictAt452)
{
    // Without the two keys the appliance has no login to compare with. The case for id 9 sends an
    // empty user and password and expects 0: a missing login must not count as an empty one that
    // matches.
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
        {"no configured login", 9, "", "", 0, 0},
        // Another process may emulate that one: every appliance here keeps quiet.
        {"select names no appliance here", 42, "admin", "kx20demo", 0, -1},
    };
    // One emulator run serves the whole table, so each select request has to replace the selection
    // of the case before. The order matters for the last case: appliance 9 is still selected when
    // 42 is named, and if that selection stayed, 9 would answer the login block with 0 instead of
    // silence.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_client->Send(SelectRequest(c.id));
        // The login block is built without an id; the select request sent just before it decides
        // who answers.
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
        // The verdict comes back in the place of the record's language field, so a reply never
        // shows the configured language there.
        EXPECT_EQ(GetInt(r.bytes, kLanguage), c.expected);
        EXPECT_EQ(TextAt(r.bytes, kHostName, 20), c.id == 3 ? "" : "fileserver");
    }
    StopClean();
}

// ---- Package transfer ----

TEST_F(ApplianceTest, PackageOfThreeChunksIsStoredByteExact)
{
    // The first pass runs with acknowledgements and the second without; both must leave the same
    // stored file.
    const Bytes file = ThreeChunkPackage();
    for (const bool acked : {true, false}) {
        SCOPED_TRACE(acked ? "acknowledged" : "unacknowledged");
        json appliance = NewAppliance(3, "127.0.0.2");
        if (!acked)
            appliance["versionText"] = nullptr; // version 0: no acknowledgements
        Start({appliance});
        m_client->Send(SelectRequest(3));
        // The command word carries the addressee: id + 1 announces a package and the id alone
        // announces a settings record, so for appliance 3 the words are 4 and 3. The size counts
        // the bytes of the file, without checksums or sequence numbers.
        m_client->Send(CommandHeader(3 + 1, static_cast<std::int32_t>(file.size())));
        for (std::int32_t seq = 1; seq <= 3; ++seq) {
            // Chunks are cut from index 0 but numbered from 1, hence seq - 1 for the position.
            // Waiting for each RSOK keeps the sender in step with the appliance.
            if (acked) {
                EXPECT_EQ(m_client->Exchange(Chunk(file, seq - 1, seq)),
                          "RSOK:" + std::to_string(seq));
            } else {
                // With nullopt the chunk goes out without its 4-byte sequence number: 1025 bytes
                // instead of 1029.
                m_client->Send(Chunk(file, seq - 1, std::nullopt));
            }
        }
        if (!acked) {
            EXPECT_TRUE(m_client->ReceiveAll(200).empty()) << "version 0 does not acknowledge";
        }
        StopClean();
        // The file is read after the emulator has been stopped, so nothing can still be writing to
        // it.
        EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "pkg-3-1.bin"), file);
        // The next pass expects the same file name and content. A file left over from this pass
        // would let it succeed without storing anything, and the appliance must start out new
        // again.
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
        // The braces build an array with one object, so the fault applies to chunk 2 and leaves
        // chunks 1 and 3 alone.
        appliance["faults"] = {{"chunks", {{{"seq", 2}, {"reply", c.fault}}}}};
        Start({appliance});
        m_client->Send(SelectRequest(3));
        m_client->Send(CommandHeader(4, static_cast<std::int32_t>(file.size())));
        EXPECT_EQ(m_client->Exchange(Chunk(file, 0, 1)), "RSOK:1");
        // Exchange gives an empty string when nothing arrives within the 300 ms, which is how the
        // "drop" case is recognised.
        EXPECT_EQ(m_client->Exchange(Chunk(file, 1, 2), 300), c.firstAnswer);
        // The fault is used up by the first arrival: the identical chunk sent again gets its
        // proper acknowledgement, and the transfer goes on with chunk 3.
        EXPECT_EQ(m_client->Exchange(Chunk(file, 1, 2)), "RSOK:2");
        EXPECT_EQ(m_client->Exchange(Chunk(file, 2, 3)), "RSOK:3");
        StopClean();
        // Comparing the whole file catches both mistakes a resend can cause: chunk 2 missing
        // because its first arrival was refused, or present twice because its first arrival had
        // already been stored.
        EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "pkg-3-1.bin"), file);
        fs::remove_all(m_emulator->StateDir());
    }
}

// An answer sent while the wizard's port is closed is refused (an ICMP answer); the system
// reports that on the appliance's next send, which must still leave.
TEST_F(ApplianceTest, AnAnswerRefusedByAClosedReplyPortDoesNotStopTheNext)
{
    const Bytes file = ThreeChunkPackage();
    Start({NewAppliance(3, "127.0.0.2")});
    m_client->Send(SelectRequest(3));
    m_client->Send(CommandHeader(4, static_cast<std::int32_t>(file.size())));
    EXPECT_EQ(m_client->Exchange(Chunk(file, 0, 1)), "RSOK:1");
    m_client->CloseReplyPort();
    // Sent without waiting for an answer, since no port is open to receive one.
    m_client->Send(Chunk(file, 1, 2));
    // The appliance must take the chunk and answer it while the port is still closed. Reopened too
    // early, the port would receive that answer, and no send would ever have been refused.
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // answered and refused
    m_client->OpenReplyPort();
    ASSERT_TRUE(m_client->Ready());
    // The appliance already has chunk 2, so this arrival is a repeat. It must be acknowledged
    // again and, as the count of 0 below shows, is not a violation.
    EXPECT_EQ(m_client->Exchange(Chunk(file, 1, 2)), "RSOK:2") << "the resend is answered";
    EXPECT_EQ(m_client->Exchange(Chunk(file, 2, 3)), "RSOK:3");
    // The exit data is needed here, because the error output is also searched for a report of a
    // failed send.
    const Exit e = m_emulator->Stop();
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_NE(e.out.find("violations: 0"), std::string::npos) << e.out << e.err;
    EXPECT_EQ(e.err.find("failed"), std::string::npos) << e.err;
    EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "pkg-3-1.bin"), file);
}

// ---- Settings message and state ----

TEST_F(ApplianceTest, SettingsAreAnsweredWithTheConfiguredCodeAfterTheDelay)
{
    json appliance = ConfiguredAppliance(7, "127.0.0.3");
    // Results are keyed by the operation number written as text; this entry holds for operation 2.
    appliance["results"] = {{"2", {{"code", 25}, {"delayMs", 400}}}};
    Start({appliance});
    LogIn(7, "admin", "kx20demo", 0);

    // The clock starts before the header and the record are sent, so the measured time contains
    // the full delay of 400 ms. The receive timeout of 2000 ms lies above the upper bound of 1500
    // ms, so a late answer fails on the time and not as a missing text.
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
    // The remainder lies between 0 and 254, so adding 1 gives 1 to 255 and never 0. Since 7 and
    // 255 share no factor, neighbouring bytes differ and the pattern repeats only after 255 bytes:
    // index 0 gives 1, index 1 gives 8, and index 37 gives 1 + 259 % 255 = 5.
    for (std::size_t i = 0; i < base.size(); ++i)
        base[i] = static_cast<std::uint8_t>(1 + (i * 7) % 255);
    json appliance = ConfiguredAppliance(7, "127.0.0.3");
    // The raw bytes are the base and the named fields are written over it. Operation 0 matters
    // further down: the reply is sent back as it is and must count as a setup.
    appliance["record"] = {
        {"rawHex", Hex(base)}, {"hostName", "lab"}, {"operation", 0}, {"adminPassword", "pw"}};
    Start({appliance});

    // The expected reply is built by the same overlay, with the verdict put in last because it
    // replaces the base's language bytes.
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
    // The reply carries the verdict 1 where a setup carries its language, so a different value is
    // put there before the record goes back.
    PutInt(setup, kLanguage, 850);
    // Operation 0 is accepted only after a package, so one has to be transferred before the
    // settings.
    SendPackage(7, ThreeChunkPackage());
    EXPECT_EQ(SendSettings(7, setup), "Daze_Zovaza_002:0");
    EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "record-7.bin"), setup);
    m_client->Send(SelectRequest(7));
    // The login still works with the appliance's own password although the record holds "pw" as
    // adminPassword: the login is not checked against the record.
    m_client->Send(LoginBlock("admin", "kx20demo", 0));
    const std::optional<Datagram> again = m_client->Receive();
    ASSERT_TRUE(again);
    // The stored language 850 is again covered by the verdict in the reply; the other bytes must
    // equal what was sent.
    PutInt(setup, kLanguage, 1);
    EXPECT_EQ(again->bytes, setup);
    StopClean();
}

TEST_F(ApplianceTest, SetupSurvivesRestartWithTheSameStateFolder)
{
    // The first run turns a new appliance into a configured one: login marked new, package, then
    // operation 0 with the host name "renamed".
    Start({NewAppliance(3, "127.0.0.2")});
    LogIn(3, "", "", 1);
    SendPackage(3, ThreeChunkPackage());
    EXPECT_EQ(SendSettings(3, Record("renamed", 0)), "Daze_Zovaza_002:0");
    // Other operations borrow the record's fields: they do not change the configuration.
    SendPackage(3, ThreeChunkPackage());
    // Operation 1 carries "0.60" in the host name field. If it were saved like a setup, the
    // restarted appliance would report that as its name.
    EXPECT_EQ(SendSettings(3, Record("0.60", 1)), "Daze_Zovaza_002:0");
    StopClean();

    // The configuration still describes a new appliance with no host name, so the name found below
    // can come only from the state folder.
    Start({NewAppliance(3, "127.0.0.2")});
    m_client->Send(DiscoveryRequest());
    const std::optional<Datagram> reply = m_client->Receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(TextAt(reply->bytes, 4, 20), "renamed");
    // Configured now, it no longer takes a new-server login (and says the sender erred).
    m_client->Send(SelectRequest(3));
    m_client->Send(LoginBlock("", "", 1));
    const std::optional<Datagram> login = m_client->Receive();
    ASSERT_TRUE(login);
    EXPECT_EQ(GetInt(login->bytes, kLanguage), 0);
    const Exit e = m_emulator->Stop();
    // The line break belongs to the search text: without it, a count of 10 or more would match as
    // well.
    EXPECT_NE(e.out.find("violations: 1\n"), std::string::npos) << e.out << e.err;
    EXPECT_NE(e.err.find("marked new"), std::string::npos) << e.err;
}

TEST_F(ApplianceTest, ReplyFaultsSilenceCutOrPrecedeTheAnswer)
{
    // The value says how far the conversation goes before the datagrams are counted. Login and
    // Settings both begin with a select request and a login block.
    enum Exchange { Discovery, Login, Settings };
    const std::size_t stray = 30; // an unrelated text datagram
    // Sizes are enough to tell the datagrams apart: 224 for a discovery reply, 592 for a settings
    // reply, 18 for a result with a one-digit code and 30 for the stray one. The order of the list
    // counts too, so a stray datagram must come before the answer.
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
        {"discovery reply twice", {{"twice", {"discovery"}}}, Discovery, {224, 224}},
        {"settings reply twice", {{"twice", {"login"}}}, Login, {592, 592}},
        {"result twice", {{"twice", {"result"}}}, Settings, {18, 18}},
        {"every result held back", {{"holdBack", {{"result", 1}}}}, Settings, {}},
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
            // The settings reply has to be taken off the socket first, or its 592 bytes would
            // appear in the list of sizes below.
            m_client->ReceiveAll(200); // the login's answer
            m_client->Send(CommandHeader(3, 0));
            // Operation 2 takes no package, so the header and the record are a complete exchange.
            // With holdBack 1 its result is held, and as no further answer follows to release it,
            // nothing arrives.
            m_client->Send(Record("lab", 2));
        }
        std::vector<std::size_t> sizes;
        for (const Datagram& d : m_client->ReceiveAll(200))
            sizes.push_back(d.bytes.size());
        EXPECT_EQ(sizes, c.sizes);
        StopClean();
        fs::remove_all(m_emulator->StateDir());
    }
}

// One answer of N held back goes out after the next answer: the two arrive in the other order.
// An answer sent twice counts twice in the wizard's discovery: the serverTag it then sends is
// the one the appliance expects.
TEST_F(ApplianceTest, HeldBackAnswerComesAfterTheNextAndDoubledRepliesMakeTheTag)
{
    json appliance = ConfiguredAppliance(7, "127.0.0.3");
    // The code equals the operation number, so the text of each answer shows which request it
    // belongs to.
    appliance["results"] = {{"2", {{"code", 2}}}, {"3", {{"code", 3}}}, {"5", {{"code", 5}}}};
    appliance["faults"] = {{"holdBack", {{"result", 2}}}, {"twice", {"discovery"}}};
    Start({appliance});
    m_client->Send(DiscoveryRequest());
    EXPECT_EQ(m_client->ReceiveAll(200).size(), 2u);
    // The doubled reply was one more than the single one expected from an appliance, which makes
    // the tag 1. The settings headers below must carry the same tag.
    m_client->Send(SelectRequest(7, 1));
    m_client->Send(LoginBlock("admin", "kx20demo", 0));
    ASSERT_TRUE(m_client->Receive());

    const auto settings = [this](std::int32_t operation) {
        m_client->Send(CommandHeader(7, 0, 1));
        m_client->Send(Record("fileserver", operation));
    };
    settings(2);
    EXPECT_EQ(AsText(m_client->Receive()->bytes), "Daze_Zovaza_002:2");
    // This is the second result, and holdBack 2 keeps it. The third one is sent first and then
    // releases it, so 5 arrives before 3.
    settings(3);
    EXPECT_FALSE(m_client->Receive(300)) << "held back";
    settings(5);
    std::vector<std::string> texts;
    for (const Datagram& d : m_client->ReceiveAll(300))
        texts.push_back(AsText(d.bytes));
    EXPECT_EQ(texts, (std::vector<std::string>{"Daze_Zovaza_002:5", "Daze_Zovaza_002:3"}));
    StopClean();
}

// ---- Checks of what arrives, and the trace ----

TEST_F(ApplianceTest, ProtocolViolationIsCountedAndFailsStrictRun)
{
    const Bytes file = ThreeChunkPackage();
    Bytes badSum = Chunk(file, 0, 1);
    // Byte 1024 is the checksum that follows the 1024 data bytes. Flipping its bits makes it wrong
    // for certain, while the data and the sequence number stay right, so just one rule breaks.
    badSum[1024] ^= 0xFF;
    Bytes noHash = file;
    // The file is altered before the chunk is built from it, so the checksum fits the altered data
    // and the missing '#' is the single violation.
    noHash[0] = '!';
    Bytes secondBadSum = Chunk(file, 1, 2);
    secondBadSum[1024] ^= 0xFF;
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
        // Chunks in the middle of a package take the emulator's short way unless a rule breaks.
        {"bad checksum in the middle",
         {CommandHeader(4, 3000), Chunk(file, 0, 1), secondBadSum},
         "checksum mismatch",
         "RSFail"},
        {"sequence skipped in the middle",
         {CommandHeader(4, 3000), Chunk(file, 0, 1), Chunk(file, 2, 3)},
         "out of order",
         "RSFail"},
        {"package without '#'", {CommandHeader(4, 10), Chunk(noHash, 0, 1)}, "'#'", "RSFail"},
        {"more than the size",
         {CommandHeader(4, 1024), Chunk(file, 0, 1), Chunk(file, 1, 2)},
         "more bytes than the header's size",
         ""},
    };
    // Without a trace nothing of it is built; every check is still made.
    for (const bool traced : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (traced ? ", traced" : ", untraced"));
            // The flag decides whether a trace is written; the expectations on count, answer and
            // error text are the same for both passes.
            Start({NewAppliance(3, "127.0.0.2")}, traced);
            m_client->Send(SelectRequest(3));
            // The last datagram is the one that breaks the rule and is sent separately. With a
            // single datagram in the list this loop sends nothing.
            for (std::size_t i = 0; i + 1 < c.datagrams.size(); ++i)
                m_client->Send(c.datagrams[i]);
            // Acknowledgements of earlier chunks are cleared away here; otherwise the Exchange
            // below would return one of them as the answer to the last datagram.
            m_client->ReceiveAll(200); // answers to the datagrams before the last
            EXPECT_EQ(m_client->Exchange(c.datagrams.back(), 300), c.answer);
            const Exit e = m_emulator->Stop();
            EXPECT_EQ(e.status, 1) << "--strict fails the run";
            EXPECT_NE(e.out.find("violations: 1\n"), std::string::npos) << e.out;
            EXPECT_NE(e.err.find(c.violation), std::string::npos) << e.err;
            EXPECT_EQ(fs::exists(m_emulator->TracePath()), traced);
            fs::remove_all(m_emulator->StateDir());
            // A trace left behind would make the check for its absence fail in the untraced pass.
            fs::remove(m_emulator->TracePath());
        }
    }
}

// A configuration that cannot be used is refused with the place and the reason, exit status 2.
TEST_F(ApplianceTest, ConfigurationThatCannotBeUsedIsRefusedNamingThePlace)
{
    // The configurations are raw text and not json values, because 1e400 lies beyond the range of
    // a double and the text itself must reach the emulator's parser.
    const struct {
        const char* text;
        std::string reason;
    } cases[] = {
        {R"({"appliances": [{"serverId": 1e400, "address": "127.0.0.2"}]})",
         "not valid JSON: a number out of range"},
        {R"({"appliances": [{"serverId": 3, "address": "127.0.0.2",
             "results": {"2": {"failureCode": "4"}}}]})",
         "appliances[0].results.2.failureCode: expected an integer"},
        {R"({"appliances": [{"serverId": 3, "address": "127.0.0.2",
             "faults": {"holdBack": {"ack": 0}}}]})",
         "appliances[0].faults.holdBack.ack: must be from 1 to 1000000"},
        {R"({"appliances": [{"serverId": 3, "address": "127.0.0.2",
             "faults": {"twice": ["chunk"]}}]})",
         "unknown reply \"chunk\" in \"twice\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Emulator emulator(m_dir);
        // The qualified name selects the base class's Start, which takes the configuration as
        // text.
        EXPECT_FALSE(emulator.EmulatorProcess::Start(c.text));
        const Exit e = emulator.Stop();
        EXPECT_NE(e.err.find(c.reason), std::string::npos) << e.err;
    }
}

TEST_F(ApplianceTest, LoginBeforeAnySelectIsAViolation)
{
    Start({NewAppliance(3, "127.0.0.2")});
    // The empty string stands for no answer within 300 ms: with no appliance selected there is
    // none that could reply.
    EXPECT_EQ(m_client->Exchange(LoginBlock("", "", 1), 300), "");
    const Exit e = m_emulator->Stop();
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find("not selected"), std::string::npos) << e.err;
}

TEST_F(ApplianceTest, TraceHasALinePerDatagramWithPasswordsMasked)
{
    json appliance = ConfiguredAppliance(7, "127.0.0.3");
    // Each password has its own text, so a failure names the field that leaked.
    appliance["password"] = "Login-Secret";
    appliance["record"]["adminPassword"] = "Admin-Secret";
    appliance["record"]["ispPassword"] = "Isp-Secret";
    Start({appliance});
    LogIn(7, "admin", "Login-Secret", 0);
    Bytes record = Record("fileserver", 2);
    PutText(record, kAdminPassword, "New-Admin-Secret");
    PutText(record, kIspPassword, "New-Isp-Secret");
    EXPECT_EQ(SendSettings(7, record), "Daze_Zovaza_002:0");
    StopClean();

    std::istringstream trace(ReadFile(m_emulator->TracePath()));
    std::vector<std::string> kinds;
    // Each line must be a JSON document of its own; parse throws on a broken line and at() on a
    // missing key, and either fails the test.
    for (std::string line; std::getline(trace, line);) {
        const json j = json::parse(line);
        kinds.push_back(j.at("dir").get<std::string>() + " " + j.at("kind").get<std::string>());
        EXPECT_TRUE(j.contains("time") && j.contains("peer") && j.contains("size")) << line;
    }
    // Six datagrams make six lines: select, login and its reply, then header, record and result.
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"in select-request", "in login-block", "out settings-reply",
                                        "in settings-header", "in record", "out result"}));
    const std::string all =
        ReadFile(m_emulator->TracePath()) + ReadFile(m_emulator->StateDir() / "appliance-7.json");
    // The new passwords sent in the record are covered as well: "New-Admin-Secret" contains
    // "Admin-Secret", and "New-Isp-Secret" contains "Isp-Secret".
    for (const char* secret : {"Login-Secret", "Admin-Secret", "Isp-Secret"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    // The mask must appear, which shows that password fields were written in masked form and not
    // just left out.
    EXPECT_NE(all.find("\"***\""), std::string::npos);
}

} // namespace
