// SPDX-License-Identifier: GPL-3.0-or-later
// Bad datagrams from the chosen appliance's own address at every phase: every size from 0 to
// 1500 bytes of random content and every prefix of the valid answer. Nothing crashes or reads
// past a buffer (the sanitizer build runs this too), and nothing is taken that is not a valid
// answer.
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <thread>

#include "app/CSetupApp.h"
#include "finish/ApplianceTest.h"
#include "hostile/Sprayer.h"
#include "protocol/Messages.h"
#include "protocol/PackageSender.h"

namespace {

using json = nlohmann::json;

json Config(const json& results, const json& faults)
{
    const json record = {
        {"hostName", ""},         {"localIp", "127.0.0.2"},     {"subnetMask", "255.0.0.0"},
        {"gateway", "127.0.0.1"}, {"primaryDns", "127.0.0.53"}, {"domainName", "kx20.lan"},
        {"adminPath", "admin"}};
    return {{"appliances", json::array({{{"serverId", 3},
                                         {"address", "127.0.0.2"},
                                         {"versionText", "SetupVersion-1"},
                                         {"record", record},
                                         {"results", results},
                                         {"faults", faults}}})}};
}

class BadDatagrams : public ApplianceTest {};

TEST_F(BadDatagrams, DiscoveryListsWhatFitsAReplyAndNothingLarger)
{
    ASSERT_TRUE(Start(Config(json::object(), json::object())));
    Sprayer sprayer("127.0.0.2", Sprayer::Phase::Discovery);
    ASSERT_TRUE(sprayer.Listening());
    OpenWizard(false);
    ASSERT_FALSE(HasFatalFailure());
    // A burst that comes after the wait (a slow host) is not listed: the user discovers again.
    const CViewHostPage& list = sheet->m_viewHostPage;
    for (int again = 0; again < 3 && list.m_serverIds.size() <= 1; ++again) {
        sheet->PressBack();
        sheet->PressNext();
    }

    // Every datagram up to the reply's size reads as a reply (bytes past it as zero); larger
    // ones are dropped. Lost ones (the burst may overflow the socket) only make the list
    // shorter.
    std::set<std::int32_t> possible = {3};
    for (const auto& d : sprayer.All()) {
        if (d.size() <= kDiscoveryReplySize)
            possible.insert(ReadDiscoveryReply(d, d.size()).serverId);
    }
    EXPECT_GT(list.m_serverIds.size(), 1u) << "no datagram of the burst was listed";
    for (std::size_t row = 0; row < list.m_serverIds.size(); ++row) {
        EXPECT_TRUE(possible.count(list.m_serverIds[row])) << list.m_serverIds[row];
        // A host name or description without its NUL ends at its field's width.
        EXPECT_LE(list.m_list.GetItemText(static_cast<int>(row), 0).size(), 20);
        EXPECT_LE(list.m_list.GetItemText(static_cast<int>(row), 1).size(), 80);
    }
    // Each discovery got the whole burst (its last group may still be on its way).
    for (int waited = 0; sprayer.Sent() % sprayer.All().size() != 0 && waited < 2000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(sprayer.Sent() % sprayer.All().size(), 0u);
}

TEST_F(BadDatagrams, NoLoginIsTakenFromAnythingButAWholeRecord)
{
    ASSERT_TRUE(Start(Config(json::object(), {{"silent", json::array({"login"})}})));
    Sprayer sprayer("127.0.0.2", Sprayer::Phase::Login);
    ASSERT_TRUE(sprayer.Listening());
    OpenWizard(false);
    ASSERT_FALSE(HasFatalFailure());
    CListCtrl& list = sheet->m_viewHostPage.m_list;
    ASSERT_EQ(list.GetItemCount(), 1);
    QTest::mouseClick(list.GetClientWindow(), Qt::LeftButton, {}, list.GetItemRect(0).center());

    // One login per answer of the burst: each ends in "No data receive", the record stays empty.
    const ServerSettings empty{};
    for (std::size_t i = 0; i < sprayer.Answers() && !HasFailure(); ++i) {
        boxes.shown.clear();
        sheet->PressNext();
        ASSERT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList) << "login " << i;
        ASSERT_EQ(boxes.shown.size(), 1u) << "login " << i;
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("No data receive")) << "login " << i;
    }
    EXPECT_EQ(BytesOf(theSettings), BytesOf(empty));
    EXPECT_EQ(sprayer.SentOnceDone(), sprayer.All().size());
    // When the wizard counted a datagram of the burst as a further discovery reply, the
    // appliance sees a serverTag its own replies do not make.
    StopEmulatorAllowing("select request: serverTag");
}

TEST_F(BadDatagrams, NoChunkCountsAsAcknowledgedByAnythingButItsAcknowledgement)
{
    // The appliance itself never acknowledges chunk 1: only the burst answers it.
    ASSERT_TRUE(Start(
        Config(json::object(),
               {{"chunks", json::array({{{"seq", 1}, {"reply", "drop"}, {"always", true}}})}})));
    WritePackage("setup.pkg", 3000);
    Sprayer sprayer("127.0.0.2", Sprayer::Phase::Ack);
    ASSERT_TRUE(sprayer.Listening());
    LogIn(false);
    ASSERT_FALSE(HasFatalFailure());
    WalkSetupToFinish();
    ASSERT_FALSE(HasFatalFailure());

    // Each Finish sends chunk 1 in kChunkTries tries, each try answered by a datagram of the
    // burst (and, when that one brought the chunk again, by one more): enough presses for all.
    const std::size_t presses = (sprayer.Answers() + kChunkTries - 1) / kChunkTries;
    for (std::size_t i = 0; i < presses && !HasFailure(); ++i) {
        boxes.shown.clear();
        sheet->PressFinish();
        ASSERT_TRUE(boxes.OnlyWarning(kNoAcknowledgementText)) << "press " << i;
        ASSERT_EQ(sheet->GetActivePage(), &Page());
    }
    EXPECT_EQ(sprayer.SentOnceDone(), sprayer.All().size());
    // Chunk 2 never went out.
    for (const json& chunk : Received("chunk"))
        EXPECT_EQ(chunk.dump().find("\"sequence\":2"), std::string::npos) << chunk.dump();
}

TEST_F(BadDatagrams, TheResultIsTheAppliancesAfterEveryBadDatagram)
{
    // The appliance answers late; the burst is there first.
    ASSERT_TRUE(Start(Config({{"0", {{"code", 0}, {"delayMs", 400}}}}, json::object())));
    WritePackage("setup.pkg", 3000);
    Sprayer sprayer("127.0.0.2", Sprayer::Phase::Result);
    ASSERT_TRUE(sprayer.Listening());
    LogIn(false);
    ASSERT_FALSE(HasFatalFailure());
    WalkSetupToFinish();
    ASSERT_FALSE(HasFatalFailure());

    sheet->PressFinish();
    // The datagrams that fit the result's buffer (fewer than the wait limit) each count as a
    // wait; the appliance's result then ends it with the success message.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Information"));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sprayer.SentOnceDone(), sprayer.All().size());
}

} // namespace
