// SPDX-License-Identifier: GPL-3.0-or-later
#include "finish/ApplianceTest.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <sstream>

#include "app/CSetupApp.h"
#include "platform/DialogIds.h"

namespace fs = std::filesystem;

// Byte i is 1 + (i * 7 + seed) % 250, so it stays within 1 to 250 and differs from the byte before
// it by 7, or by 243 where the remainder wraps. With seed 3 the image starts 4, 11, 18, written
// "040b12".
std::string DistinctRecordHex(int seed)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < kServerSettingsSize; ++i) {
        const auto b =
            static_cast<unsigned char>(1 + (i * 7 + static_cast<std::size_t>(seed)) % 250);
        // The high half goes first: 11 becomes "0b".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

nlohmann::json SetupPagesRecord(int seed)
{
    return {{"rawHex", DistinctRecordHex(seed)},
            {"hostName", ""},
            {"localIp", "127.0.0.2"},
            {"subnetMask", "255.0.0.0"},
            {"gateway", "127.0.0.1"},
            {"primaryDns", "127.0.0.53"},
            {"secondaryDns", ""},
            {"domainName", "kx20.lan"},
            {"description", ""},
            {"workgroup", "WORKGROUP"},
            {"dialUpFlag", false},
            {"ispUser", ""},
            {"ispPassword", ""},
            {"ispPhone", ""},
            {"dhcpFlag", false},
            {"dhcpStart", ""},
            {"dhcpEnd", ""},
            {"dhcpLease", ""},
            {"fixedIpFlag", false},
            {"internetIp", ""},
            {"internetMask", ""},
            {"ispGateway", ""},
            {"mirrorFlag", false},
            {"cleanDiskFlag", false},
            {"adminPath", "admin"},
            {"adminPassword", ""},
            {"operation", 0}};
}

void ApplianceTest::SetUp()
{
    FinishTest::SetUp();
    // A skip or a fatal failure in the base's SetUp only returns from that function, so it has to
    // be looked for here before m_dir is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    const char* binary = std::getenv("KX20_APPLIANCE_BIN");
    ASSERT_NE(binary, nullptr) << "KX20_APPLIANCE_BIN names the emulator";
    fs::create_directories(m_dir / "emulator");
    // This only constructs the process object; nothing runs until a test calls Start with its
    // configuration.
    m_emulator.emplace(binary, m_dir / "emulator");
}

// Runs also after a SetUp that returned early, when m_emulator may be empty. The emulator's folder
// lies under m_dir, so the process is stopped and destroyed before the base cleans up.
void ApplianceTest::TearDown()
{
    CloseWizard();
    StopEmulator();
    m_emulator.reset();
    FinishTest::TearDown();
}

bool ApplianceTest::Start(const nlohmann::json& config)
{
    return m_emulator->Start(config.dump(), {"--trace", m_emulator->TracePath().string()});
}

void ApplianceTest::StopEmulator()
{
    // A test may have stopped the emulator already, as FinishAndExpectPackage does; the call from
    // TearDown then does nothing. A test that expects a violation stops the process itself, so
    // that the status is not checked here.
    if (m_emulator && m_emulator->Running()) {
        const EmulatorExit exit = m_emulator->Stop();
        EXPECT_EQ(exit.status, 0) << "protocol violations:\n" << exit.out << exit.err;
    }
}

// Needs an emulator that was started. Status 0 passes too: the named violation may occur but need
// not.
void ApplianceTest::StopEmulatorAllowing(const std::string& violation)
{
    const EmulatorExit exit = m_emulator->Stop();
    EXPECT_TRUE(exit.status == 0 || exit.status == 1) << exit.out << exit.err;
    std::istringstream lines(exit.err);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("violation:") != std::string::npos) {
            EXPECT_NE(line.find(violation), std::string::npos) << line;
        }
    }
}

void ApplianceTest::OpenWizard(bool service)
{
    OpenSheet(service, "127.255.255.255");
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);
}

void ApplianceTest::ChooseAndNext(const char* user, const char* password)
{
    CListCtrl& list = sheet->m_viewHostPage.m_list;
    ASSERT_EQ(list.GetItemCount(), 1);
    // The row's rectangle is only good for a click once the row is scrolled into view and the
    // pending layout events have run.
    list.EnsureVisible(0);
    QCoreApplication::processEvents();
    QTest::mouseClick(list.GetClientWindow(), Qt::LeftButton, {}, list.GetItemRect(0).center());
    // The answer has to be arranged before PressNext, because the login dialog opens and closes
    // within that call.
    if (user != nullptr)
        AnswerLoginDialog(user, password != nullptr ? password : "");
    sheet->PressNext();
}

void ApplianceTest::LogIn(bool service, const char* user, const char* password)
{
    OpenWizard(service);
    if (HasFatalFailure())
        return;
    boxes.shown.clear();
    ChooseAndNext(user, password);
    ASSERT_EQ(sheet->GetActiveIndex(), service ? int{ServicePage::Selection} : int{SetupPage::Host})
        << (boxes.shown.empty() ? std::string("no message, the login dialog was not confirmed")
                                : boxes.shown[0].text.toStdString());
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text.toStdString();
}

void ApplianceTest::WalkSetupToFinish()
{
    QTest::keyClicks(sheet->m_networkPage.GetDlgItem(IDC_HOST_COMPUTER_NAME), "nas");
    for (int i = 0; i < 8 && sheet->GetActivePage() != &Page(); ++i) {
        if (sheet->GetActivePage() == &sheet->m_passwordPage) {
            for (DlgItemId id : {IDC_PASSWORD, IDC_PASSWORD_CONFIRM})
                QTest::keyClicks(sheet->m_passwordPage.GetDlgItem(id), "secret1");
        }
        sheet->PressNext();
    }
    ASSERT_EQ(sheet->GetActivePage(), &Page());
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text.toStdString();
}

void ApplianceTest::FinishAndExpectPackage(const std::string& package, int number)
{
    boxes.shown.clear();
    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(SuccessHead(boxes.shown[0].text), kSuccess);
    StopEmulator();
    EXPECT_TRUE(ReadBytes(m_emulator->StateDir() / ("pkg-3-" + std::to_string(number) + ".bin")) ==
                package)
        << "package " << number << " differs";
}

std::vector<nlohmann::json> ApplianceTest::Received(const std::string& kind)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in(EmulatorProcess::ReadFile(m_emulator->TracePath()));
    for (std::string line; std::getline(in, line);) {
        // Parsing without exceptions lets the trace be read while the emulator is still running: a
        // line that is not complete JSON is skipped.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("dir", "") == "in" && j.value("kind", "") == kind)
            lines.push_back(j);
    }
    return lines;
}
