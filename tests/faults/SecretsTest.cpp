// SPDX-License-Identifier: GPL-3.0-or-later
// No password (login, ISP, administrator, backup share) appears in what the wizard shows or
// prints, nor in the emulator's output, trace or decoded state; the emulator's files that hold
// them are its owner's alone.
#include <QLineEdit>
#include <QTest>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/CSetupApp.h"
#include "faults/FaultFixture.h"
#include "protocol/CComm.h"
#include "protocol/Messages.h"
#include "settings/FieldInput.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Everything this process writes to its stdout and stderr, and every Qt message, while it
// lives.
class CapturedOutput {
public:
    explicit CapturedOutput(const fs::path& file) : m_file(file)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        m_out = dup(1);
        m_err = dup(2);
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
        s_messages.clear();
        m_previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
                s_messages += text.toStdString() + "\n";
            });
    }
    ~CapturedOutput() { Restore(); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    // Ends the capture; what was written.
    std::string Restore()
    {
        if (m_out >= 0) {
            std::fflush(stdout);
            std::fflush(stderr);
            dup2(m_out, 1);
            dup2(m_err, 2);
            close(m_out);
            close(m_err);
            m_out = m_err = -1;
            qInstallMessageHandler(m_previous);
        }
        return EmulatorProcess::ReadFile(m_file) + s_messages;
    }

private:
    static inline std::string s_messages;
    fs::path m_file;
    int m_out = -1;
    int m_err = -1;
    QtMessageHandler m_previous = nullptr;
};

std::string Mode(const fs::path& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return "missing";
    char text[8];
    std::snprintf(text, sizeof text, "%03o", st.st_mode & 0777);
    return text;
}

constexpr const char* kLogin = "Login-Secret-7";
constexpr const char* kWrongLogin = "Wrong-Secret-2";
constexpr const char* kStoredAdmin = "Admin-Secret-0";
constexpr const char* kStoredIsp = "Isp-Secret-0";
constexpr const char* kIsp = "Isp-Secret-3";
constexpr const char* kAdmin = "Admin-Secret-4";
constexpr const char* kShare = "Share-Secret-5";
constexpr const char* kRaw = "Raw-Secret-6-no-NUL-xy"; // 22 bytes: fills the field
// Every password of this test holds this word, so any piece of one that shows is found.
constexpr const char* kSecretWord = "Secret";

class Secrets : public FaultTest {};

TEST_F(Secrets, NoPasswordInAnyMessageOutputTraceOrDecodedState)
{
    static_assert(std::char_traits<char>::length(kRaw) == 22);
    CapturedOutput output(m_dir / "wizard-output.txt");
    ASSERT_TRUE(Start({.results = {{"0", {{"code", 0}}}, {"2", {{"code", 4}}}},
                       .user = "admin",
                       .password = kLogin,
                       .record = {{"adminPassword", kStoredAdmin}, {"ispPassword", kStoredIsp}}}));
    WritePackage("setup.pkg", 2000);
    std::vector<QString> shown;
    const auto keep = [&] {
        for (const ShownMessage& m : boxes.shown)
            shown.push_back(m.text + QStringLiteral(" | ") + m.caption);
        boxes.shown.clear();
    };

    // A refused login, a password the code page cannot hold, then the right one.
    OpenWizard(false);
    ChooseAndNext("admin", kWrongLogin);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, CDialog::LoadString(IDS_LOGIN_FAILED));
    keep();
    ChooseAndNext("admin", "\xE5\xAF\x86-Secret"); // a CJK character, not in CP1252
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("The password holds a character that cannot be sent to the appliance. "
                             "Please use other characters."));
    keep();
    ChooseAndNext("admin", kLogin);
    ASSERT_EQ(sheet->GetActiveIndex(), SetupPage::Host);
    keep();

    // A setup with new ISP and administrator passwords.
    ASSERT_TRUE(StoreText(theSettings.ispPassword, kIsp));
    ASSERT_TRUE(StoreText(theSettings.adminPassword, kAdmin));
    theSettings.operation = kOpSetup;
    ShowFinish();
    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 1u);
    keep();
    CloseWizard();

    // A backup to a share whose password the appliance says is wrong.
    OpenWizard(true);
    ChooseAndNext("admin", kLogin);
    ASSERT_EQ(sheet->GetActiveIndex(), ServicePage::Selection);
    theApp.m_nServiceItem = 1;
    theSettings.operation = kOpBackup;
    ASSERT_TRUE(StoreText(theSettings.ispUser, "backup"));
    ASSERT_TRUE(StoreText(theSettings.ispPassword, kShare));
    ShowFinish();
    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Incorrect username and password !"));
    keep();
    CloseWizard();

    // A login block whose password has no NUL: a violation the emulator reports.
    {
        SelectAppliance(3);
        CComm comm;
        comm.SetDestinations({"127.255.255.255"});
        comm.Open();
        std::array<char, kLoginBlockSize> block{};
        std::memcpy(block.data(), "admin", 5);
        std::memcpy(block.data() + 50, kRaw, 22);
        comm.Broadcast(block.data(), block.size());
        std::array<std::uint8_t, kServerSettingsSize + 1> reply{};
        comm.WaitReply(reply.data(), static_cast<int>(kServerSettingsSize), 1000);
        comm.EndExchange();
    }
    const EmulatorExit exit = m_emulator->Stop();
    EXPECT_EQ(exit.status, 1); // the violation
    EXPECT_NE(exit.err.find("password has no NUL"), std::string::npos) << exit.err;

    // A configuration that is no valid JSON right inside a password.
    fs::create_directories(m_dir / "broken");
    EmulatorProcess broken(std::getenv("KX20_APPLIANCE_BIN"), m_dir / "broken");
    EXPECT_FALSE(broken.Start(R"({"appliances": [{"serverId": 3, "address": "127.0.0.2",
        "user": "admin", "password": "Config-Secret-8)"
                              "\x01"
                              R"("}]})"));
    const EmulatorExit refused = broken.Stop();
    EXPECT_NE(refused.err.find("not valid JSON"), std::string::npos) << refused.err;

    const std::string wizardOutput = output.Restore();
    std::string everything = wizardOutput + exit.out + exit.err + refused.out + refused.err +
                             EmulatorProcess::ReadFile(m_emulator->TracePath());
    for (const QString& text : shown)
        everything += text.toStdString() + "\n";
    const fs::path state = m_emulator->StateDir();
    everything += EmulatorProcess::ReadFile(state / "appliance-3.json");
    const std::size_t at = everything.find(kSecretWord);
    EXPECT_EQ(at, std::string::npos)
        << "a password in:\n"
        << everything.substr(at == std::string::npos ? 0 : at - std::min<std::size_t>(at, 200),
                             400);
    // The masks are there, so the passwords did pass through.
    EXPECT_NE(everything.find("\"***\""), std::string::npos);
    EXPECT_NE(ReadBytes(state / "record-3.bin").find(kAdmin), std::string::npos);
    EXPECT_NE(ReadBytes(state / "received-3.bin").find(kShare), std::string::npos);

    // The emulator's files: its owner's alone.
    EXPECT_EQ(Mode(state), "700");
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(state)) {
        names.push_back(e.path().filename().string());
        // The folders of its state sets are its owner's alone as well.
        EXPECT_EQ(Mode(e.path()), fs::is_directory(e.path()) ? "700" : "600") << e.path();
    }
    EXPECT_GE(names.size(), 4u); // record, received, decoded state, package
    EXPECT_EQ(Mode(m_emulator->TracePath()), "600");
}

TEST(SecretInput, AConversionMessageNamesTheCharacterOnlyOutsideAPassword)
{
    const QString text = QStringLiteral("ab\u5BC6cd");
    EXPECT_TRUE(ConvertForField(text, QStringLiteral("Description"), 20, "CP1252")
                    .problem.contains(QStringLiteral("\u5BC6")));
    const QString secret =
        ConvertForField(text, QStringLiteral("Password"), 20, "CP1252", Echo::Secret).problem;
    EXPECT_FALSE(secret.isEmpty());
    EXPECT_FALSE(secret.contains(QStringLiteral("\u5BC6")));
    EXPECT_TRUE(secret.contains(QStringLiteral("Password")));
}

} // namespace
