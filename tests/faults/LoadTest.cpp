// SPDX-License-Identifier: GPL-3.0-or-later
// Load: 250 and 10000 appliances answering one discovery at once, on loopback in the test's
// own namespace. Every one is listed, in order of first answer; the list stays usable; the
// wizard's memory does not grow with repeated discoveries.
#include <QCoreApplication>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>

#include "app/CSetupApp.h"
#include "faults/FaultFixture.h"
#include "support/ApplianceCrowd.h"
#include "support/UdpCounters.h"

namespace {

using json = nlohmann::json;

// The resident set of this process in KiB (VmRSS of /proc/self/status).
long ResidentKiB()
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

constexpr int kAppliances = 250;

class Load : public FaultTest {};

TEST_F(Load, TwoHundredFiftyAppliancesAreAllListedInOrderAndMemoryStaysBounded)
{
    json list = json::array();
    QStringList expected;
    for (int i = 0; i < kAppliances; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "host-%03d", i);
        list.push_back({{"serverId", 1000 + i},
                        {"address", "127.0.1." + std::to_string(i + 1)},
                        {"versionText", "SetupVersion-1"},
                        {"record", {{"hostName", name}, {"description", "one of many"}}},
                        {"user", "admin"},
                        {"password", "pw"}});
        expected << QString::fromLatin1(name);
    }
    ASSERT_TRUE(m_emulator->Start(json{{"appliances", list}}.dump()));

    const auto listed = [this] {
        QStringList names;
        CListCtrl& rows = sheet->m_viewHostPage.m_list;
        for (int i = 0; i < rows.GetItemCount(); ++i)
            names << rows.GetItemText(i, 0);
        return names;
    };
    OpenWizard(false);
    EXPECT_EQ(listed(), expected);
    const long afterFirst = ResidentKiB();
    // Discovery again and again: the tables are refilled, not added to.
    long afterLast = afterFirst;
    for (int round = 0; round < 4; ++round) {
        sheet->PressBack();
        ASSERT_EQ(sheet->GetActiveIndex(), CommonPage::Welcome);
        sheet->PressNext();
        ASSERT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);
        EXPECT_EQ(listed().size(), kAppliances) << "round " << round;
        afterLast = ResidentKiB();
    }
    EXPECT_EQ(sheet->m_viewHostPage.m_serverIds.size(), static_cast<std::size_t>(kAppliances));
    std::cout << "resident set after the first discovery of " << kAppliances
              << " appliances: " << afterFirst << " KiB, after four more: " << afterLast
              << " KiB\n";
    RecordProperty("residentKiBFirst", std::to_string(afterFirst));
    RecordProperty("residentKiBLast", std::to_string(afterLast));
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer holds freed memory back for a while, so the resident set grows
    // here without a leak; its leak checker watches for real ones at exit.
#else
    EXPECT_LT(afterLast - afterFirst, 8 * 1024);
#endif

    // The last row logs in like any other.
    CListCtrl& rows = sheet->m_viewHostPage.m_list;
    rows.EnsureVisible(kAppliances - 1);
    QCoreApplication::processEvents();
    QTest::mouseClick(rows.GetClientWindow(), Qt::LeftButton, {},
                      rows.GetItemRect(kAppliances - 1).center());
    ASSERT_EQ(sheet->m_viewHostPage.m_nSelected, kAppliances - 1);
    // On a loaded machine the answer may miss the login wait ("No data receive"): Next again,
    // as a user would.
    for (int attempt = 0; attempt < 3 && sheet->GetActiveIndex() != SetupPage::Host; ++attempt) {
        boxes.shown.clear();
        AnswerLoginDialog("admin", "pw");
        sheet->PressNext();
    }
    EXPECT_EQ(sheet->GetActiveIndex(), SetupPage::Host);
    EXPECT_EQ(theApp.m_nServerId, 1000 + kAppliances - 1);
}

// Ten thousand, the most a search takes, all at once from one emulator: far more than a
// socket's default receive buffer holds (about 160 answers). Nothing is dropped, and every one
// is listed in the order sent.
TEST_F(Load, TenThousandAppliancesAnsweringAtOnceAreAllListedAndNoneIsDropped)
{
    constexpr int kBurst = CViewHostPage::kMaxDiscoveryReplies;
    const json list = ApplianceCrowd(kBurst);
    std::vector<std::int32_t> ids;
    for (const json& appliance : list)
        ids.push_back(appliance["serverId"].get<std::int32_t>());
    // No trace: a line per answer would spread the burst out.
    m_emulator->SetTracing(false);
    ASSERT_TRUE(m_emulator->Start(json{{"appliances", list}}.dump()));
    const auto before = UdpCounters::Now();
    ASSERT_TRUE(before);

    OpenWizard(false);
    const auto after = UdpCounters::Now();
    ASSERT_TRUE(after);
    EXPECT_EQ((*after - *before).dropped, 0);
    CViewHostPage& page = sheet->m_viewHostPage;
    EXPECT_EQ(page.m_serverIds, ids);
    ASSERT_EQ(page.m_list.GetItemCount(), kBurst);
    EXPECT_EQ(page.m_list.GetItemText(kBurst - 1, 0), QStringLiteral("nas-9999"));
    EXPECT_EQ(page.GetDlgItemText(IDC_LIST_STATUS), QStringLiteral("10000 found."));
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
