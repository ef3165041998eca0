// SPDX-License-Identifier: GPL-3.0-or-later
// A second host on the LAN forges an answer to every request. During discovery its reply
// counts as what it claims; once the appliance is chosen none of its datagrams is taken: the
// login brings the real record, chunks wait for the real acknowledgements, and the result is
// the appliance's own.
#include <QElapsedTimer>
#include <QTest>
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "app/CSetupApp.h"
#include "finish/ApplianceTest.h"
#include "hostile/Forger.h"

namespace {

using json = nlohmann::json;

// The appliance answers the settings record this late; the forger at once.
constexpr int kResultDelayMs = 800;

json Config()
{
    json record = {
        {"hostName", ""},         {"localIp", "127.0.0.2"},     {"subnetMask", "255.0.0.0"},
        {"gateway", "127.0.0.1"}, {"primaryDns", "127.0.0.53"}, {"domainName", "kx20.lan"},
        {"adminPath", "admin"}};
    // Chunk 2's acknowledgement is lost and chunk 3 is refused once: only the appliance's
    // own answers may move the transfer on.
    json faults = {{"chunks", json::array({{{"seq", 2}, {"reply", "drop"}},
                                           {{"seq", 3}, {"reply", "RSFail"}}})}};
    return {{"appliances",
             json::array({{{"serverId", 3},
                           {"address", "127.0.0.2"},
                           {"versionText", "SetupVersion-1"},
                           {"record", record},
                           {"results", {{"0", {{"code", 0}, {"delayMs", kResultDelayMs}}}}},
                           {"faults", faults}}})}};
}

class HostileSender : public ApplianceTest {};

TEST_F(HostileSender, NothingTheForgerSendsIsTakenOnceTheApplianceIsChosen)
{
    ASSERT_TRUE(Start(Config()));
    Forger forger("127.0.0.9", 3, 100);
    ASSERT_TRUE(forger.Listening());
    const std::string package = WritePackage("setup.pkg", 6 * 1024 + 100);

    LogIn(false);
    // One row: the forged reply names the same appliance and counts as a further reply.
    CViewHostPage& list = sheet->m_viewHostPage;
    ASSERT_EQ(list.m_serverIds.size(), 1u);
    EXPECT_EQ(list.m_replyCounts[0], 1);
    EXPECT_EQ(list.m_senders[0], inet_addr("127.0.0.2"));
    // The login brought the appliance's record, not the forged one that accepts anybody.
    EXPECT_EQ(std::string(FieldText(theSettings.domainName)), "kx20.lan");
    EXPECT_EQ(std::string(FieldText(theSettings.localIp)), "127.0.0.2");

    WalkSetupToFinish();
    ASSERT_FALSE(HasFatalFailure());

    QElapsedTimer clock;
    clock.start();
    sheet->PressFinish();
    // The wait ended with the appliance's own result, not with the forger's immediate one.
    EXPECT_GE(clock.elapsed(), kResultDelayMs);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Information"));

    // The wizard counted the forged discovery reply, so its serverTag is one more than the
    // appliance's own replies make it: the appliance sees that, and nothing else.
    StopEmulatorAllowing("serverTag 1, but the appliance's replies to one discovery make it 0");
    // Every chunk arrived intact, in spite of the forged acknowledgements.
    EXPECT_EQ(ReadBytes(m_emulator->StateDir() / "pkg-3-1.bin"), package);
    // Chunk 2 went twice (its acknowledgement lost), chunk 3 twice (refused once).
    EXPECT_EQ(Received("chunk").size(), 9u);
    const auto sent = forger.Sent();
    EXPECT_GE(sent.count("discovery") ? sent.at("discovery") : 0, 1);
    EXPECT_GE(sent.count("login") ? sent.at("login") : 0, 1);
    EXPECT_GE(sent.count("ack") ? sent.at("ack") : 0, 7);
    EXPECT_GE(sent.count("result") ? sent.at("result") : 0, 1);
}

} // namespace
