// SPDX-License-Identifier: GPL-3.0-or-later
// A computer on two networks: the simulated LAN's PC sits on two segments (two bridges), with
// its default route on the first. Without --broadcast the wizard searches both, tells the
// appliances apart, and talks to the chosen one over its own segment only. The wizard runs in
// this process, moved into the PC's namespace; each emulated appliance runs in its own.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/CSetupApp.h"
#include "lan/LanWizardTest.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// a1 on segment 1, a2 on segment 2, a3 on both (it answers every request twice).
constexpr int kOnFirst = 1;
constexpr int kOnSecond = 1;
constexpr int kOnBoth = 1;
constexpr int kAppliances = kOnFirst + kOnSecond + kOnBoth;

int ServerId(int i)
{
    return 100 + i;
}

// The address an appliance answers from: its first segment's.
std::string AnswerAddress(int i)
{
    return i == 2 ? SimulatedLan::ApplianceAddress2(i) : SimulatedLan::ApplianceAddress(i);
}

class TwoSegments : public LanWizardTest {
protected:
    void SetUp() override
    {
        LanWizardTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_lan.UpSegments(kOnFirst, kOnSecond, kOnBoth)) << m_lan.LastError();
        for (int i = 1; i <= kAppliances; ++i) {
            const json record = {
                {"hostName", ""},
                {"localIp", AnswerAddress(i)},
                {"subnetMask", "255.255.255.0"},
                {"gateway", i == 2 ? SimulatedLan::kPcAddress2 : SimulatedLan::kPcAddress},
                {"primaryDns", SimulatedLan::kPcAddress},
                {"domainName", "kx20.lan"},
                {"adminPath", "admin"}};
            const json config = {{"appliances", json::array({{{"serverId", ServerId(i)},
                                                              {"address", AnswerAddress(i)},
                                                              {"versionText", "SetupVersion-1"},
                                                              {"discoveryReplies", i == 3 ? 2 : 1},
                                                              {"record", record}}})}};
            ASSERT_NO_FATAL_FAILURE(
                StartEmulator(SimulatedLan::ApplianceHost(i), Folder(i), config, {"--strict"}));
        }
        EnterPc();
    }
    void TearDown() override
    {
        theApp.m_interfaceNames.clear();
        LanWizardTest::TearDown();
    }

    fs::path Folder(int i) const { return m_dir / SimulatedLan::ApplianceHost(i); }

    // The datagrams appliance i received, as "kind from-address", in order.
    std::vector<std::string> Heard(int i)
    {
        std::vector<std::string> heard;
        std::istringstream in(SimulatedLan::ReadFile((Folder(i) / "trace.jsonl").string()));
        for (std::string line; std::getline(in, line);) {
            const json j = json::parse(line, nullptr, false);
            if (j.is_discarded() || j.value("dir", "") != "in")
                continue;
            const std::string peer = j.value("peer", "");
            heard.push_back(j.value("kind", "") + " " + peer.substr(0, peer.find(':')));
        }
        return heard;
    }

    // The hardware address of interface `device` of host `host`.
    std::string Mac(const std::string& host, const std::string& device)
    {
        std::string mac = OutsidePc([&] {
            return m_lan.Run(host, "cat", {"/sys/class/net/" + device + "/address"}, 5000).out;
        });
        while (!mac.empty() && mac.back() == '\n')
            mac.pop_back();
        return mac;
    }

    CViewHostPage& List() { return sheet->m_viewHostPage; }
    // Row of appliance i, -1 when it is not listed.
    int RowOf(int i)
    {
        const auto& ids = List().m_serverIds;
        const auto at = std::find(ids.begin(), ids.end(), ServerId(i));
        return at == ids.end() ? -1 : static_cast<int>(at - ids.begin());
    }
    QStringList Columns(int row)
    {
        QStringList texts;
        for (int c = CViewHostPage::kAddressColumn; c <= CViewHostPage::kInterfaceColumn; ++c)
            texts << List().m_list.GetItemText(row, c);
        return texts;
    }
    void Choose(int row)
    {
        CListCtrl& list = List().m_list;
        list.EnsureVisible(row);
        QCoreApplication::processEvents();
        QTest::mouseClick(list.GetClientWindow(), Qt::LeftButton, {},
                          list.GetItemRect(row).center());
    }
};

TEST_F(TwoSegments, BothSegmentsAreSearchedAndTheChosenApplianceIsReachedOverItsOwnOnly)
{
    const std::string package = WritePackage("setup.pkg", 20 * 1024);
    OpenSheet(false, {}); // no --broadcast: as on a real computer
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text.toStdString();

    // Every appliance is listed, with the address and the interface of its first answer.
    ASSERT_EQ(List().m_list.GetItemCount(), kAppliances);
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        const int row = RowOf(i);
        ASSERT_GE(row, 0);
        EXPECT_EQ(Columns(row),
                  (QStringList{QString::fromStdString(AnswerAddress(i)),
                               i == 1 ? QStringLiteral("eth0") : QStringLiteral("eth1")}));
        EXPECT_EQ(List().m_list.GetItemText(row, CViewHostPage::kHardwareColumn).toStdString(),
                  Mac(SimulatedLan::ApplianceHost(i), "eth0"));
        EXPECT_EQ(List().m_replyCounts[static_cast<std::size_t>(row)], 0);
    }
    // The appliance on both segments answered twice on each; its count is one interface's.
    const int both = RowOf(3);
    ASSERT_GE(both, 0);
    const QString bothVia = Columns(both)[1];
    EXPECT_TRUE(bothVia == QStringLiteral("eth0") || bothVia == QStringLiteral("eth1"))
        << bothVia.toStdString();
    EXPECT_EQ(List().m_replyCounts[static_cast<std::size_t>(both)], 1);
    EXPECT_EQ(List().GetDlgItemText(IDC_LIST_STATUS),
              QStringLiteral("3 found, searched on eth0 and eth1."));
    // One request per interface: each appliance heard one on each segment it is on.
    EXPECT_EQ(Heard(1), (std::vector<std::string>{"discovery-request 10.77.0.1"}));
    EXPECT_EQ(Heard(2), (std::vector<std::string>{"discovery-request 10.78.0.1"}));
    const std::vector<std::string> bothHeard = Heard(3);
    EXPECT_EQ(
        std::multiset<std::string>(bothHeard.begin(), bothHeard.end()),
        (std::multiset<std::string>{"discovery-request 10.77.0.1", "discovery-request 10.78.0.1"}));

    // The appliance on both: the select request goes out on its interface once, with the
    // count of that interface's answers.
    Choose(both);
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), SetupPage::Host)
        << (boxes.shown.empty() ? "" : boxes.shown[0].text.toStdString());
    const std::string bothPc = bothVia == QStringLiteral("eth0") ? "10.77.0.1" : "10.78.0.1";
    const std::vector<std::string> heardByBoth = Heard(3);
    ASSERT_GE(heardByBoth.size(), 2u);
    const std::vector<std::string> afterChoice(heardByBoth.begin() + 2, heardByBoth.end());
    EXPECT_EQ(afterChoice,
              (std::vector<std::string>{"select-request " + bothPc, "login-block " + bothPc}));

    // A whole setup of the appliance on segment 2, which the default route does not reach.
    sheet->PressBack();
    ASSERT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);
    ASSERT_EQ(List().m_list.GetItemCount(), kAppliances);
    Choose(RowOf(2));
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), SetupPage::Host);
    EXPECT_EQ(theApp.m_serverInterface.name, "eth1");
    WalkSetupToFinish();
    ASSERT_FALSE(HasFatalFailure());
    const std::string record = BytesOf(theSettings);
    boxes.shown.clear();
    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(SuccessHead(boxes.shown[0].text), kSuccess);
    CloseWizard();

    for (const LanProcess& p : m_appliances)
        EXPECT_EQ(m_lan.Stop(p), 0) << "violations: " << SimulatedLan::ReadFile(p.outPath);
    EXPECT_TRUE(ReadBytes(Folder(2) / "s" / "pkg-102-1.bin") == package);
    EXPECT_TRUE(ReadBytes(Folder(2) / "s" / "record-102.bin") == record);
    // Segment 1 heard the two discoveries, and the login of appliance 3 when that went over
    // segment 1, nothing of the setup; the appliance on both heard the setup of appliance 2
    // once, on segment 2.
    std::vector<std::string> first = {"discovery-request 10.77.0.1"};
    if (bothPc == "10.77.0.1")
        first.insert(first.end(), {"select-request 10.77.0.1", "login-block 10.77.0.1"});
    first.push_back("discovery-request 10.77.0.1");
    EXPECT_EQ(Heard(1), first);
    const std::vector<std::string> three = Heard(3);
    std::string all;
    for (const std::string& h : three)
        all += h + "; ";
    SCOPED_TRACE("appliance 3 heard: " + all);
    ASSERT_GE(three.size(), 6u);
    EXPECT_EQ(
        std::multiset<std::string>(three.begin() + 4, three.begin() + 6),
        (std::multiset<std::string>{"discovery-request 10.77.0.1", "discovery-request 10.78.0.1"}));
    std::vector<std::string> setup = {"select-request", "login-block", "command-header"};
    setup.insert(setup.end(), 20, "chunk");
    setup.insert(setup.end(), {"command-header", "record"});
    for (std::string& kind : setup)
        kind += " 10.78.0.1";
    EXPECT_EQ(std::vector<std::string>(three.begin() + 6, three.end()), setup);
}

TEST_F(TwoSegments, InterfaceLimitsTheSearchAndNothingFoundSaysWhatWasSearched)
{
    theApp.m_interfaceNames = {"eth1", "kx20nosuch0"};
    OpenSheet(false, {});
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);
    EXPECT_EQ(List().m_list.GetItemCount(), 2);
    EXPECT_EQ(RowOf(1), -1);
    EXPECT_GE(RowOf(2), 0);
    ASSERT_GE(RowOf(3), 0);
    EXPECT_EQ(Columns(RowOf(3)),
              (QStringList{QStringLiteral("10.77.0.13"), QStringLiteral("eth1")}));
    EXPECT_EQ(List().GetDlgItemText(IDC_LIST_STATUS), QStringLiteral("2 found, searched on eth1."));
    EXPECT_TRUE(Heard(1).empty());

    // Nobody answers on segment 2 any more: the page says what was searched.
    EXPECT_EQ(m_lan.Stop(m_appliances[1]), 0);
    EXPECT_EQ(m_lan.Stop(m_appliances[2]), 0);
    boxes.shown.clear();
    QTest::mouseClick(qobject_cast<QAbstractButton*>(List().GetDlgItem(IDC_LIST_SEARCH_AGAIN)),
                      Qt::LeftButton);
    EXPECT_EQ(List().m_list.GetItemCount(), 0);
    const QStringList lines = List().GetDlgItemText(IDC_LIST_STATUS).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Nothing answered. Searched on:"));
    EXPECT_EQ(lines[1], QStringLiteral("eth1: 10.78.0.1, broadcast 10.78.0.255"));
    EXPECT_EQ(lines[2], QStringLiteral("Not searched: kx20nosuch0: no such interface."));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Likely causes: a firewall")));
    EXPECT_TRUE(boxes.OnlyWarning(QStringLiteral(
        "No detected server.\nNo appliance answered on eth1.\nThe page now shows, below the list, "
        "what was searched and what to check.")));
}

} // namespace
