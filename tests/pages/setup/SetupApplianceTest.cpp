// SPDX-License-Identifier: GPL-3.0-or-later
// A whole setup typed through the real pages against the emulated appliance, for a new
// appliance (with the password page) and a configured one (password page passed over both
// ways): the configuration the appliance keeps is the received record with exactly the typed
// fields changed.
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CSetupApp.h"
#include "finish/ApplianceTest.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Walks the whole setup against an emulated appliance and compares the record it keeps, byte for
// byte, with the one it sent plus the entries made. Config describes that appliance as JSON,
// either new or already configured, and the parameterized test runs once for each. After login the
// test copies theSettings as the expected record, then changes page and copy side by side on each
// page. The copy is compared with theSettings before Finish and with the emulator's record file
// after it has stopped.
json Config(bool configured)
{
    json record = SetupPagesRecord(11);
    record.update({{"hostName", configured ? "fileserver" : ""},
                   {"localIp", configured ? "127.0.0.3" : "127.0.0.2"},
                   {"domainName", "old.lan"},
                   {"workgroup", "OLD"},
                   {"adminPassword", configured ? "kept-secret" : ""}});
    // The id also names the record file that the test reads at the end.
    json appliance = {{"serverId", configured ? 7 : 3},
                      {"address", configured ? "127.0.0.3" : "127.0.0.2"},
                      {"versionText", "SetupVersion-1"},
                      {"record", record},
                      {"results", {{"0", {{"code", 0}}}}}};
    // These must match what the test passes to LogIn for the configured appliance.
    if (configured) {
        appliance["user"] = "admin";
        appliance["password"] = "kx20demo";
    }
    return {{"appliances", json::array({appliance})}};
}

class SetupAppliance : public ApplianceTest {
protected:
    QLineEdit* Edit(DlgItemId id)
    {
        return qobject_cast<QLineEdit*>(sheet->GetActivePage()->GetDlgItem(id));
    }
    void Type(DlgItemId id, const char* text)
    {
        QLineEdit* edit = Edit(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void Tick(DlgItemId id, bool ticked)
    {
        QWidget* box = sheet->GetActivePage()->GetDlgItem(id);
        if ((sheet->GetActivePage()->IsDlgButtonChecked(id) != 0) != ticked)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        ASSERT_EQ(sheet->GetActivePage()->IsDlgButtonChecked(id) != 0, ticked) << id;
    }
    // Presses Next and notes the step the page reached shows.
    void Next(std::vector<int>& steps)
    {
        sheet->PressNext();
        ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text.toStdString();
        steps.push_back(theApp.m_nStep);
    }
};

// The parameter is true for the configured appliance.
class SetupApplianceWalk : public SetupAppliance, public ::testing::WithParamInterface<bool> {};

TEST_P(SetupApplianceWalk, TheApplianceKeepsTheReceivedRecordWithTheTypedFields)
{
    const bool configured = GetParam();
    ASSERT_TRUE(Start(Config(configured)));
    WritePackage("setup.pkg", 3000);
    if (configured)
        LogIn(false, "admin", "kx20demo");
    else
        LogIn(false);
    EXPECT_EQ(theApp.m_nStep, 3);
    ServerSettings expected = theSettings;
    std::vector<int> steps;
    // Types into a box and notes what its field must then hold.
    const auto enter = [&](DlgItemId id, const char* text, auto& field) {
        Type(id, text);
        StoreText(field, text);
    };

    enter(IDC_HOST_COMPUTER_NAME, "nas-office", expected.hostName);
    enter(IDC_HOST_DOMAIN, "office.example", expected.domainName);
    enter(IDC_HOST_WORKGROUP, "OFFICE", expected.workgroup);
    enter(IDC_HOST_DESCRIPTION, "Files of the office", expected.description);
    Next(steps);
    expected.operation = kOpSetup;

    enter(IDC_LAN_IP, "127.0.0.9", expected.localIp);
    enter(IDC_LAN_MASK, "255.255.255.0", expected.subnetMask);
    enter(IDC_LAN_GATEWAY, "127.0.0.1", expected.gateway);
    Tick(IDC_LAN_DHCP, true);
    StoreFlag(expected.dhcpFlag, true);
    enter(IDC_LAN_DHCP_START, "127.0.0.100", expected.dhcpStart);
    enter(IDC_LAN_DHCP_END, "127.0.0.199", expected.dhcpEnd);
    enter(IDC_LAN_LEASE, "7200", expected.dhcpLease);
    Next(steps);

    Tick(IDC_ISP_DIAL_UP, true);
    StoreFlag(expected.dialUpFlag, true);
    enter(IDC_ISP_USER, "office@isp", expected.ispUser);
    enter(IDC_ISP_PASSWORD, " dial pw", expected.ispPassword);
    enter(IDC_ISP_PHONE, "0800 555 01", expected.ispPhone);
    Next(steps);

    Tick(IDC_INET_AUTOMATIC, false);
    StoreFlag(expected.fixedIpFlag, true);
    enter(IDC_INET_IP, "192.0.2.10", expected.internetIp);
    enter(IDC_INET_MASK, "255.255.255.248", expected.internetMask);
    enter(IDC_INET_GATEWAY, "192.0.2.9", expected.ispGateway);
    enter(IDC_INET_PRIMARY_DNS, "192.0.2.53", expected.primaryDns);
    enter(IDC_INET_SECONDARY_DNS, "192.0.2.54", expected.secondaryDns);
    Next(steps);

    if (!configured) {
        ASSERT_EQ(sheet->GetActivePage(), &sheet->m_passwordPage);
        enter(IDC_PASSWORD, "Admin pass 1", expected.adminPassword);
        Type(IDC_PASSWORD_CONFIRM, "Admin pass 1");
        Next(steps);
    } else {
        // Passed over both ways: Back from the language page leads to the Internet page.
        ASSERT_EQ(sheet->GetActivePage(), &sheet->m_languagePage);
        sheet->PressBack();
        ASSERT_EQ(sheet->GetActivePage(), &sheet->m_ispinfo1Page);
        EXPECT_EQ(theApp.m_nStep, 6);
        Next(steps);
        steps.pop_back();
    }
    ASSERT_EQ(sheet->GetActivePage(), &sheet->m_languagePage);
    sheet->m_languagePage.m_list.SetCurSel(4);
    Next(steps);
    expected.language = 850;
    StoreText(expected.adminPath, "admini");
    ASSERT_EQ(sheet->GetActivePage(), &Page());

    EXPECT_EQ(steps, configured ? (std::vector<int>{4, 5, 6, 7, 8})
                                : (std::vector<int>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(BytesOf(theSettings), BytesOf(expected));

    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Information"));
    EXPECT_EQ(urls.opened, std::vector<QString>{"http://127.0.0.9/admini/"});

    StopEmulator();
    const int id = configured ? 7 : 3;
    EXPECT_EQ(ReadBytes(m_emulator->StateDir() / ("record-" + std::to_string(id) + ".bin")),
              BytesOf(expected));
}

INSTANTIATE_TEST_SUITE_P(NewAndConfigured, SetupApplianceWalk, ::testing::Values(false, true),
                         [](const auto& info) {
                             // Names the two runs, which would otherwise be numbered; GoogleTest
                             // wants these names unique and alphanumeric.
                             return std::string(info.param ? "Configured" : "New");
                         });

} // namespace
