// SPDX-License-Identifier: GPL-3.0-or-later
// The server list page against emulated appliances on loopback, in the test's own network
// namespace: discovery, the choice of a row, the version checks and the login.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "app/CAllControlsSheet.h"
#include "app/CSetupApp.h"
#include "platform/DialogIds.h"
#include "protocol/Messages.h"
#include "protocol/ServerSettings.h"
#include "protocol/TimeScale.h"
#include "support/EmulatorProcess.h"
#include "support/ModalHelpers.h"
#include "support/NetNamespace.h"
#include "support/PortHolder.h"
#include "support/PretendedServer.h"
#include "support/ReplyFlood.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A 592-byte base image in which every position differs from its neighbours, so a record that
// is not passed on byte for byte shows.
std::string RawImage(int seed)
{
    std::string raw(kServerSettingsSize, '\0');
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<char>(1 + (i * 7 + static_cast<size_t>(seed)) % 250);
    return raw;
}

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

struct Appliance {
    std::int32_t serverId;
    std::string address;
    std::string hostName;    // "" for a new appliance
    std::string description; // bytes, as the record holds them
    json versionText = "SetupVersion-1";
    std::string user = {};     // a configured appliance's login
    std::string password = {}; // also its administrator password
    int discoveryReplies = 1;
    json faults = json::object();

    json Config() const
    {
        // The emulator reads each character U+0000 to U+00FF as one byte.
        const auto text = [](const std::string& bytes) {
            return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()))
                .toStdString();
        };
        json record = {{"rawHex", Hex(RawImage(serverId))},
                       {"hostName", text(hostName)},
                       {"description", text(description)}};
        json a = {{"serverId", serverId},       {"address", address},
                  {"versionText", versionText}, {"record", record},
                  {"faults", faults},           {"discoveryReplies", discoveryReplies}};
        if (!user.empty()) {
            a["user"] = user;
            a["password"] = password;
            a["record"]["adminPassword"] = password;
        }
        return a;
    }

    // The record this appliance sends at login, with the login result at offset 452.
    ServerSettings Record(std::int32_t loginResult) const
    {
        ServerSettings s{};
        const std::string raw = RawImage(serverId);
        EXPECT_TRUE(s.Receive({reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()}));
        StoreText(s.hostName, hostName);
        StoreText(s.description, description);
        if (!user.empty())
            StoreText(s.adminPassword, password);
        s.language = loginResult;
        return s;
    }
};

std::string Config(const std::vector<Appliance>& appliances)
{
    json list = json::array();
    for (const Appliance& a : appliances)
        list.push_back(a.Config());
    return json{{"appliances", list}}.dump();
}

std::string Bytes(const ServerSettings& s)
{
    const auto b = s.Bytes();
    return std::string(b.begin(), b.end());
}

in_addr_t Address(const char* text)
{
    return inet_addr(text);
}

const Appliance kNew{3, "127.0.0.2", "", "any description", "SetupVersion-1"};
const Appliance kConfigured{7,       "127.0.0.3", "fileserver", "Caf\xE9 floor", "SetupVersion-1",
                            "admin", "kx20demo"};

class ServerList : public ::testing::Test {
protected:
    void SetUp() override
    {
        KX20_REQUIRE_PRIVATE_NETWORK();
        m_dir = fs::temp_directory_path() /
                ("kx20-list-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        const char* binary = std::getenv("KX20_APPLIANCE_BIN");
        ASSERT_NE(binary, nullptr) << "KX20_APPLIANCE_BIN names the emulator";
        m_emulator.emplace(binary, m_dir);
    }

    void TearDown() override
    {
        CloseWizard();
        if (m_emulator && m_emulator->Running()) {
            const EmulatorExit exit = m_emulator->Stop();
            EXPECT_EQ(exit.status, 0) << "protocol violations:\n" << exit.out << exit.err;
        }
        m_emulator.reset();
        if (!m_dir.empty())
            fs::remove_all(m_dir);
    }

    bool Start(const std::vector<Appliance>& appliances)
    {
        return m_emulator->Start(Config(appliances), {"--trace", m_emulator->TracePath().string()});
    }

    // A wizard of the mode, moved by Next onto the server list, whose discovery then runs.
    void OpenWizard(bool service = false)
    {
        theApp.ResetSharedState();
        PretendServerForTest(std::nullopt);
        AfxSetCommandLine(service ? QStringLiteral("kx20-setup service")
                                  : QStringLiteral("kx20-setup"));
        sheet = std::make_unique<CAllControlsSheet>(QStringLiteral("Pellory Setup"), nullptr, 0);
        sheet->ShowSheet();
        sheet->PressNext();
        ASSERT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);
    }
    void CloseWizard()
    {
        sheet.reset();
        AfxSetCommandLine(QString());
        theApp.m_broadcastAddresses.clear();
    }

    CViewHostPage& Page() { return sheet->m_viewHostPage; }
    bool NextEnabled() const { return (sheet->GetWizardButtons() & PSWIZB_NEXT) != 0; }

    void Press(QPoint at)
    {
        QTest::mouseClick(Page().m_list.GetClientWindow(), Qt::LeftButton, {}, at);
    }
    void ClickRow(int row)
    {
        Page().m_list.EnsureVisible(row);
        // The view lays out and scrolls from its event queue: let it, then aim.
        QCoreApplication::processEvents();
        Press(Page().m_list.GetItemRect(row).center());
    }
    // A point of the list's item area below every row.
    QPoint BelowRows()
    {
        const QRect last = Page().m_list.GetItemRect(Page().m_list.GetItemCount() - 1);
        return {last.center().x(), last.bottom() + 3 * last.height()};
    }

    std::vector<QStringList> Rows()
    {
        std::vector<QStringList> rows;
        for (int i = 0; i < Page().m_list.GetItemCount(); ++i)
            rows.push_back({Page().m_list.GetItemText(i, 0), Page().m_list.GetItemText(i, 1)});
        return rows;
    }
    // The columns after the first two: address, interface, hardware address, version text.
    std::vector<QStringList> Details()
    {
        std::vector<QStringList> rows;
        for (int i = 0; i < Page().m_list.GetItemCount(); ++i) {
            QStringList row;
            for (int c = CViewHostPage::kAddressColumn; c < CViewHostPage::kColumns; ++c)
                row << Page().m_list.GetItemText(i, c);
            rows.push_back(row);
        }
        return rows;
    }
    QString Status() { return Page().GetDlgItemText(IDC_LIST_STATUS); }

    // The trace lines of datagrams the emulator received of this kind.
    std::vector<json> Received(const std::string& kind)
    {
        std::vector<json> lines;
        std::istringstream in(EmulatorProcess::ReadFile(m_emulator->TracePath()));
        for (std::string line; std::getline(in, line);) {
            if (line.empty())
                continue;
            const json j = json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("dir", "") == "in" && j.value("kind", "") == kind)
                lines.push_back(j);
        }
        return lines;
    }

    fs::path m_dir;
    std::optional<EmulatorProcess> m_emulator;
    FakeMessageBox boxes;
    std::unique_ptr<CAllControlsSheet> sheet;
};

TEST_F(ServerList, TwoAppliancesTheFirstAnsweringThriceGiveTwoRowsAndTheTagTravels)
{
    Appliance thrice = kNew;
    thrice.discoveryReplies = 3;
    ASSERT_TRUE(Start({thrice, kConfigured}));
    OpenWizard();

    EXPECT_EQ(Rows(), (std::vector<QStringList>{
                          {QStringLiteral("New Server"), QStringLiteral("Need to configure")},
                          {QStringLiteral("fileserver"), QStringLiteral("Caf\u00e9 floor")}}));
    EXPECT_EQ(Page().m_replyCounts, (std::vector<std::int32_t>{2, 0}));
    EXPECT_EQ(Page().m_newFlags, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(Page().m_versions, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(Page().m_senders,
              (std::vector<in_addr_t>{Address("127.0.0.2"), Address("127.0.0.3")}));
    // What tells the rows apart: the sender, the interface (only loopback in this namespace,
    // where no neighbour table entry is made), the version text.
    EXPECT_EQ(Details(),
              (std::vector<QStringList>{{QStringLiteral("127.0.0.2"), QStringLiteral("lo"),
                                         QString(), QStringLiteral("SetupVersion-1")},
                                        {QStringLiteral("127.0.0.3"), QStringLiteral("lo"),
                                         QString(), QStringLiteral("SetupVersion-1")}}));
    EXPECT_EQ(Status(), QStringLiteral("2 found."));
    EXPECT_TRUE(boxes.shown.empty());

    // Next waits for a press on a row; a press beside the rows chooses none.
    EXPECT_FALSE(NextEnabled());
    Press(BelowRows());
    EXPECT_FALSE(NextEnabled());
    ClickRow(1);
    EXPECT_EQ(Page().m_nSelected, 1);
    EXPECT_TRUE(NextEnabled());
    // The row follows the highlight, moved by the keyboard too.
    QTest::keyClick(Page().m_list.GetSafeHwnd(), Qt::Key_Up);
    EXPECT_EQ(Page().m_nSelected, 0);
    QTest::keyClick(Page().m_list.GetSafeHwnd(), Qt::Key_Down);
    EXPECT_EQ(Page().m_nSelected, 1);
    ClickRow(0);
    Press(BelowRows());
    EXPECT_EQ(Page().m_nSelected, -1);
    EXPECT_TRUE(NextEnabled());
    sheet->PressNext();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Please select a server."));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("KX20 Setup"));
    EXPECT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);

    ClickRow(0);
    theApp.m_nStep = 2;
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), SetupPage::Host);
    EXPECT_EQ(boxes.shown.size(), 1u);
    // A new server's record arrives whole, its administrator password included.
    EXPECT_EQ(Bytes(theSettings), Bytes(thrice.Record(1)));
    EXPECT_EQ(theApp.m_nServerId, 3);
    EXPECT_EQ(theApp.m_nServerTag, 2);
    EXPECT_EQ(static_cast<int>(theApp.m_bNewServer), 1);
    EXPECT_EQ(theApp.m_bAckedTransfer, 1);
    EXPECT_EQ(theApp.m_nServerAddress, Address("127.0.0.2"));
    EXPECT_EQ(theApp.m_nStep, 3);

    CloseWizard();
    ASSERT_EQ(m_emulator->Stop().status, 0);
    const auto selects = Received("select-request");
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0]["fields"]["selectId"], 2);
    EXPECT_EQ(selects[0]["fields"]["serverTag"], 2);
    const auto logins = Received("login-block");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["fields"]["newServer"], 1);
}

TEST_F(ServerList, ConfiguredApplianceRefusedCancelledThenAccepted)
{
    ASSERT_TRUE(Start({kNew, kConfigured}));
    theApp.m_broadcastAddresses = {"127.255.255.255"};
    OpenWizard();
    ASSERT_EQ(Page().m_list.GetItemCount(), 2);
    ClickRow(1);

    // Refused: IDS_LOGIN_FAILED, and the record, id and tag stay.
    AnswerLoginDialog("admin", "wrong");
    sheet->PressNext();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, CDialog::LoadString(IDS_LOGIN_FAILED));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("KX20 Setup"));
    EXPECT_EQ(boxes.shown[0].type, static_cast<unsigned>(MB_OK));
    EXPECT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);
    ServerSettings refused = kConfigured.Record(0);
    refused.adminPassword[0] = '\0';
    EXPECT_EQ(Bytes(theSettings), Bytes(refused));
    EXPECT_EQ(theApp.m_nServerId, 7);
    EXPECT_EQ(static_cast<int>(theApp.m_bNewServer), 0);

    // A fresh dialog that names the appliance and keeps the user name refused, with the
    // password to type again; cancelling it sends nothing and says nothing.
    QStringList seen;
    QString named;
    int focused = 0;
    AnswerNextModal([&](QWidget* modal) {
        if (modal->objectName() != QStringLiteral("dialog%1").arg(IDD_LOGIN))
            return false;
        EXPECT_TRUE(ActivateModal(modal));
        named = qobject_cast<QLabel*>(FindDlgItem(modal, IDC_LOGIN_APPLIANCE))->text();
        focused = GetDlgCtrlID(QApplication::focusWidget());
        seen = {qobject_cast<QLineEdit*>(FindDlgItem(modal, IDC_LOGIN_USER))->text(),
                qobject_cast<QLineEdit*>(FindDlgItem(modal, IDC_LOGIN_PASSWORD))->text()};
        QTest::keyClick(modal, Qt::Key_Escape);
        return true;
    });
    sheet->PressNext();
    EXPECT_EQ(named, QStringLiteral("Appliance: fileserver (127.0.0.3)"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("admin"), QString()}));
    EXPECT_EQ(focused, IDC_LOGIN_PASSWORD);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);

    AnswerLoginDialog("admin", "kx20demo");
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), SetupPage::Host);
    EXPECT_EQ(boxes.shown.size(), 1u);
    // Byte for byte as sent, but a configured appliance's administrator password is emptied.
    ServerSettings accepted = kConfigured.Record(1);
    accepted.adminPassword[0] = '\0';
    EXPECT_EQ(Bytes(theSettings), Bytes(accepted));
    EXPECT_EQ(theApp.m_nServerAddress, Address("127.0.0.3"));
    EXPECT_EQ(std::string(theApp.m_login.userName), "admin");

    CloseWizard();
    ASSERT_EQ(m_emulator->Stop().status, 0);
    const auto selects = Received("select-request");
    ASSERT_EQ(selects.size(), 2u); // none for the cancelled dialog
    for (const json& s : selects)
        EXPECT_EQ(s["fields"]["selectId"], 6);
    EXPECT_EQ(Received("login-block").size(), 2u);
}

TEST_F(ServerList, NoRecordOrAShortOneIsNoDataReceiveAfterTheLoginWait)
{
    struct Case {
        const char* name;
        json faults;
    } cases[] = {
        {"silent", {{"silent", {"login"}}}},
        {"short", {{"short", {{"login", 300}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Appliance a = kNew;
        a.faults = c.faults;
        ASSERT_TRUE(Start({a}));
        OpenWizard();
        ClickRow(0);
        QElapsedTimer clock;
        clock.start();
        sheet->PressNext();
        const qint64 elapsed = clock.elapsed();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("No data receive"));
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("KX20 Setup"));
        EXPECT_EQ(boxes.shown[0].type, static_cast<unsigned>(MB_ICONEXCLAMATION));
        EXPECT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);
        EXPECT_EQ(Bytes(theSettings), std::string(kServerSettingsSize, '\0'));
        EXPECT_EQ(theApp.m_nServerId, 0);
        if (std::string(c.name) == "silent") {
            EXPECT_GE(elapsed, ScaledTimeoutMs(1000) - 5);
            EXPECT_LT(elapsed, ScaledTimeoutMs(1000) + 400);
        }
        CloseWizard();
        ASSERT_EQ(m_emulator->Stop().status, 0);
        boxes.shown.clear();
    }
}

// A busy cursor that notes whether it is on.
class CountingCursor : public IBusyCursorService {
public:
    CountingCursor() { Services::SetBusyCursor(this); }
    ~CountingCursor() override { Services::SetBusyCursor(nullptr); }
    void Begin() override { ++depth; }
    void End() override { --depth; }
    int depth = 0;
};

TEST_F(ServerList, NobodyAnswersWarnsAndBackThenNextDiscoversAgain)
{
    CountingCursor cursor;
    // The window keeps processing events during the wait, under the busy cursor.
    int depthDuringWait = -1;
    QTimer::singleShot(ScaledTimeoutMs(1000), [&] { depthDuringWait = cursor.depth; });
    QElapsedTimer clock;
    clock.start();
    OpenWizard();
    EXPECT_GE(clock.elapsed(), ScaledTimeoutMs(5000) - 5);
    EXPECT_EQ(depthDuringWait, 1);
    EXPECT_EQ(cursor.depth, 0);
    // This namespace has no interface that can broadcast (the request went to the loopback
    // route): the message and the page say so.
    EXPECT_TRUE(boxes.OnlyWarning(QStringLiteral(
        "No detected server.\nNo network interface of this computer can broadcast.\nThe page now "
        "shows, below the list, what was searched and what to check.")));
    EXPECT_TRUE(Status().startsWith(QStringLiteral("No network interface of this computer can "
                                                   "broadcast")))
        << Status().toStdString();
    EXPECT_TRUE(Status().endsWith(QStringLiteral("See \"No appliance found\" in man kx20-setup.")));
    EXPECT_FALSE(NextEnabled());
    sheet->PressNext();
    EXPECT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);

    sheet->PressBack();
    ASSERT_EQ(sheet->GetActiveIndex(), CommonPage::Welcome);
    ASSERT_TRUE(Start({kConfigured}));
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(Rows(), (std::vector<QStringList>{
                          {QStringLiteral("fileserver"), QStringLiteral("Caf\u00e9 floor")}}));
    // The only appliance found is chosen: Next goes to it, and the line below the list says
    // what tells it apart.
    EXPECT_EQ(Page().m_nSelected, 0);
    EXPECT_EQ(Page().m_list.GetNextSelectedItem(), 0);
    EXPECT_TRUE(NextEnabled());
    EXPECT_EQ(Page().GetDlgItemText(IDC_LIST_DETAIL),
              QStringLiteral("Address: 127.0.0.3 \u00b7 Interface: lo \u00b7 MAC address: unknown "
                             "\u00b7 Version: SetupVersion-1"));
}

// Seven appliances, as a new user may meet them: three not yet configured, two of one name.
std::vector<Appliance> SevenAppliances()
{
    std::vector<Appliance> seven;
    const char* names[] = {"", "", "", "fileserver", "fileserver", "mail", "backup-office"};
    for (int i = 0; i < 7; ++i) {
        seven.push_back({40 + i, "127.0.0." + std::to_string(21 + i), names[i],
                         names[i][0] != '\0' ? "Second floor file server" : "", "SetupVersion-1",
                         "admin", "pw"});
    }
    return seven;
}

// Where each control of the page lies in the sheet's window.
std::map<int, QRect> Places(CViewHostPage& page)
{
    std::map<int, QRect> places;
    for (QWidget* w : page.GetSafeHwnd()->findChildren<QWidget*>()) {
        if (GetDlgCtrlID(w) > 0)
            places[GetDlgCtrlID(w)] = QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    }
    return places;
}

TEST_F(ServerList, TheWindowGrowsWithTheListShowsEveryColumnAndKeepsItsSize)
{
    ASSERT_TRUE(Start(SevenAppliances()));
    OpenWizard();
    ASSERT_EQ(Page().m_list.GetItemCount(), 7);
    EXPECT_EQ(sheet->size(), sheet->FirstSize());
    EXPECT_FALSE(NextEnabled()) << "seven rows: the user chooses";
    // What tells the rows apart, hardware addresses included (this namespace has none).
    for (int row = 0; row < 7; ++row)
        Page().m_list.SetItemText(row, CViewHostPage::kHardwareColumn,
                                  QStringLiteral("52:54:00:12:34:%1").arg(row + 50));
    const std::map<int, QRect> first = Places(Page());

    const QSize growth(800 - sheet->width(), 120);
    ASSERT_GT(growth.width(), 0);
    sheet->resize(sheet->size() + growth);
    QCoreApplication::processEvents();
    const std::map<int, QRect> grown = Places(Page());
    for (const auto& [id, rect] : first) {
        SCOPED_TRACE(id);
        const QRect now = grown.at(id);
        if (id == IDC_LIST_SERVERS) {
            EXPECT_EQ(now, rect.adjusted(0, 0, growth.width(), growth.height()));
        } else if (id == IDC_LIST_SEARCH_AGAIN) {
            EXPECT_EQ(now, rect.translated(growth.width(), growth.height()));
        } else if (id == IDC_LIST_DETAIL || id == IDC_LIST_STATUS || id == IDC_LIST_NEXT_HINT) {
            EXPECT_EQ(now, rect.translated(0, growth.height()).adjusted(0, 0, growth.width(), 0));
        } else if (id == IDC_LIST_INTRO) {
            EXPECT_EQ(now, rect.adjusted(0, 0, growth.width(), 0));
        } else {
            EXPECT_EQ(now, rect) << "keeps its place";
        }
    }
    // At 800 pixels all six columns are in view, each at least as wide as its title.
    auto* tree = qobject_cast<QTreeView*>(Page().m_list.GetSafeHwnd());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0);
    int right = 0;
    for (int c = 0; c < CViewHostPage::kColumns; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(tree->header()->sectionSize(c), Page().m_list.GetColumnTitleWidth(c));
        right = tree->header()->sectionPosition(c) + tree->header()->sectionSize(c);
    }
    EXPECT_LE(right, tree->viewport()->width());
    // Whatever the width, the chosen row's details are read below the list.
    ClickRow(4);
    EXPECT_EQ(Page().GetDlgItemText(IDC_LIST_DETAIL),
              QStringLiteral("Address: 127.0.0.25 \u00b7 Interface: lo \u00b7 MAC address: "
                             "52:54:00:12:34:54 \u00b7 Version: SetupVersion-1"));
    EXPECT_TRUE(Page().GetDlgItem(IDC_LIST_DETAIL)->isVisible());
    EXPECT_EQ(Page().GetDlgItem(IDC_LIST_DETAIL)->accessibleName(),
              QStringLiteral("Chosen server: ") + Page().GetDlgItemText(IDC_LIST_DETAIL));

    // The size is kept for the next start, and forgotten once the window is back at its
    // first size.
    const QSize kept = sheet->size();
    boxes.answers = {IDOK};
    sheet->PressCancel();
    ASSERT_FALSE(sheet->isVisible());
    CloseWizard();
    OpenWizard();
    EXPECT_EQ(sheet->size(), kept);
    sheet->resize(sheet->FirstSize());
    boxes.answers = {IDOK};
    sheet->PressCancel();
    CloseWizard();
    OpenWizard();
    EXPECT_EQ(sheet->size(), sheet->FirstSize());
}

// Calls `check` every 10 ms (from the event loop, so also during a search's waits) until it
// returns true; gives up after five seconds.
class Poll {
public:
    explicit Poll(std::function<bool()> check) : m_check(std::move(check))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_clock.hasExpired(5000) || m_check())
                m_timer.stop();
        });
        m_clock.start();
        m_timer.start();
    }

private:
    std::function<bool()> m_check;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

QAbstractButton* SearchAgainButton(CViewHostPage& page)
{
    return qobject_cast<QAbstractButton*>(page.GetDlgItem(IDC_LIST_SEARCH_AGAIN));
}

TEST_F(ServerList, CancelDuringTheSearchEndsItAtOnceAndFreesTheReplyPort)
{
    ASSERT_TRUE(Start({kNew}));
    boxes.answers = {IDOK}; // the confirmation of Cancel
    QString status;
    unsigned buttons = ~0u;
    bool cancelLive = false;
    // Once the first row is listed, the user presses Cancel.
    Poll cancel([&] {
        if (!sheet || sheet->GetActiveIndex() != CommonPage::ServerList ||
            Page().m_list.GetItemCount() == 0)
            return false;
        status = Status();
        buttons = sheet->GetWizardButtons();
        cancelLive = sheet->CancelButton()->isEnabled();
        QTest::mouseClick(sheet->CancelButton(), Qt::LeftButton);
        return true;
    });
    QElapsedTimer clock;
    clock.start();
    OpenWizard();
    // Without Cancel the search would go on until 5000 ms (scaled) after the reply.
    EXPECT_LT(clock.elapsed(), ScaledTimeoutMs(5000) / 2);
    EXPECT_EQ(status, QStringLiteral("Searching\u2026 1 found"));
    EXPECT_EQ(buttons, 0u) << "Back and Next wait for the end of the search";
    EXPECT_TRUE(cancelLive);
    ASSERT_EQ(boxes.shown.size(), 1u) << "the confirmation only, no \"No detected server.\"";
    EXPECT_EQ(boxes.shown[0].text, CDialog::LoadString(IDS_CONFIRM_CANCEL));
    EXPECT_TRUE(sheet->IsEnding());
    EXPECT_FALSE(sheet->isVisible());
    // The search's reply socket is closed: port 7789 is free.
    EXPECT_TRUE(PortHolder().Bound());
}

TEST_F(ServerList, SearchAgainDuringASearchStartsItAnewAndAfterItRepeatsIt)
{
    ASSERT_TRUE(Start({kNew, kConfigured}));
    bool pressed = false;
    Poll again([&] {
        if (!sheet || sheet->GetActiveIndex() != CommonPage::ServerList ||
            Page().m_list.GetItemCount() == 0)
            return false;
        pressed = true;
        QTest::mouseClick(SearchAgainButton(Page()), Qt::LeftButton);
        return true;
    });
    OpenWizard();
    EXPECT_TRUE(pressed);
    // The second search listed both appliances once each.
    const std::vector<QStringList> both = {
        {QStringLiteral("New Server"), QStringLiteral("Need to configure")},
        {QStringLiteral("fileserver"), QStringLiteral("Caf\u00e9 floor")}};
    EXPECT_EQ(Rows(), both);
    // The tables too: nothing of the search that was cut short stays in them.
    EXPECT_EQ(Page().m_serverIds, (std::vector<std::int32_t>{kNew.serverId, kConfigured.serverId}));
    EXPECT_EQ(Status(), QStringLiteral("2 found."));
    EXPECT_EQ(sheet->GetWizardButtons(), static_cast<unsigned>(PSWIZB_BACK));
    EXPECT_TRUE(boxes.shown.empty());

    // After a search, the button repeats it without Back and Next; the choice is gone.
    ClickRow(1);
    EXPECT_TRUE(NextEnabled());
    QTest::mouseClick(SearchAgainButton(Page()), Qt::LeftButton);
    EXPECT_EQ(Rows(), both);
    EXPECT_EQ(Page().m_nSelected, -1);
    EXPECT_FALSE(NextEnabled());
    EXPECT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);

    CloseWizard();
    ASSERT_EQ(m_emulator->Stop().status, 0);
    EXPECT_EQ(Received("discovery-request").size(), 3u);
}

// A burst the reply socket cannot hold while the window is busy (the page's thread held, as a
// slow repaint holds it): the appliances whose answers it kept are listed, and the page says
// how many answers the system dropped and what to do. The next search, without loss, does not.
TEST_F(ServerList, AnswersTheSystemDroppedAreToldUnderTheListUntilASearchWithoutLoss)
{
    ASSERT_TRUE(Start({kNew, kConfigured}));
    ReplyFlood flood;
    int flooded = 0;
    bool overflowed = false;
    // Once the appliances' answers are listed, the page's thread floods its own reply socket.
    Poll busy([&] {
        if (!sheet || !Page().m_bSearching || Page().m_list.GetItemCount() < 2)
            return false;
        flooded = flood.Answers(40, 500);
        overflowed = flood.Overflow(20);
        return true;
    });
    OpenWizard();
    ASSERT_TRUE(overflowed);
    EXPECT_EQ(Page().m_list.GetItemCount(), 2 + flooded);
    EXPECT_EQ(Status(), QStringLiteral("%1 found.\nSome appliances may be missing: the system "
                                       "dropped %2 of the answers. Press \"Search again\" to "
                                       "find them.")
                            .arg(2 + flooded)
                            .arg(flood.Dropped()));

    QTest::mouseClick(SearchAgainButton(Page()), Qt::LeftButton);
    EXPECT_EQ(Page().m_list.GetItemCount(), 2);
    EXPECT_EQ(Status(), QStringLiteral("2 found."));
    EXPECT_TRUE(boxes.shown.empty());
}

// The transport's message box has the wizard's caption in the user's language, as the pages'
// boxes have.
TEST_F(ServerList, TheTransportsMessageHasTheCaptionInTheUsersLanguage)
{
    ScopedStringVariant japanese(1041);
    PortHolder holder;
    ASSERT_TRUE(holder.Bound());
    ASSERT_TRUE(Start({kConfigured}));
    OpenWizard();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("KX20 セットアップ"));
}

TEST_F(ServerList, AHeldReplyPortIsSaidAsSuchAndSearchAgainTriesItAgain)
{
    // Port 7789 held by another program: the reply socket cannot be bound.
    auto holder = std::make_unique<PortHolder>();
    ASSERT_TRUE(holder->Bound());
    ASSERT_TRUE(Start({kConfigured}));
    QString statusDuringBox;
    boxes.onShow = [&](const ShownMessage&) { statusDuringBox = Status(); };
    QElapsedTimer clock;
    clock.start();
    OpenWizard();
    // Nothing can answer: the search does not wait out its quiet time.
    EXPECT_LT(clock.elapsed(), ScaledTimeoutMs(5000) / 2);
    // One message, the transport's, with the warning icon and the wizard's caption; no "No
    // detected server." follows.
    ASSERT_EQ(boxes.shown.size(), 1u);
    const QStringList lines = boxes.shown[0].text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Bind error"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("7789")) &&
                lines[1].endsWith(QString::fromLocal8Bit(std::strerror(EADDRINUSE)) + u'.'))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("ss -ulpn 'sport = :7789'")))
        << lines[2].toStdString();
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("KX20 Setup"));
    EXPECT_EQ(boxes.shown[0].type, static_cast<unsigned>(MB_ICONEXCLAMATION));
    // The page says why, already behind the message, and keeps saying it.
    for (const QString& status : {statusDuringBox, Status()}) {
        EXPECT_TRUE(status.startsWith(QStringLiteral("UDP port 7789")) &&
                    status.contains(QStringLiteral("used by another program")) &&
                    status.contains(QStringLiteral("ss -ulpn 'sport = :7789'")))
            << status.toStdString();
    }
    EXPECT_FALSE(NextEnabled());

    // Once the port is free, "Search again" binds it and finds the appliance.
    holder.reset();
    boxes.shown.clear();
    QTest::mouseClick(SearchAgainButton(Page()), Qt::LeftButton);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Status(), QStringLiteral("1 found."));
    EXPECT_EQ(Page().m_nSelected, 0);
    EXPECT_TRUE(NextEnabled());
}

TEST_F(ServerList, AnotherSenderDuringTheLoginWaitIsIgnored)
{
    // The appliance answers discovery but not the login; a thread of the test answers it: a
    // complete record from another address first, then the appliance's own from its address.
    Appliance a = kNew;
    a.faults = {{"silent", {"login"}}};
    ASSERT_TRUE(Start({a}));
    OpenWizard();
    ASSERT_EQ(Page().m_list.GetItemCount(), 1);

    const auto socketAt = [](const char* address, std::uint16_t port, bool reuse) {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        if (reuse)
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        at.sin_addr.s_addr = inet_addr(address);
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0) << address;
        return fd;
    };
    const int listener = socketAt("0.0.0.0", CComm::kAppliancePort, true);
    const int stray = socketAt("127.0.0.50", 0, false);
    const int own = socketAt("127.0.0.2", 0, false);
    ServerSettings strayRecord = Appliance{99, "", "stray", "other"}.Record(1);
    const ServerSettings ownRecord = a.Record(1);
    std::atomic<bool> answered{false};
    std::thread responder([&] {
        // At most two seconds, then it gives up.
        for (int slice = 0; slice < 20 && !answered; ++slice) {
            pollfd p{listener, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            std::uint8_t buf[2048];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            const ssize_t n =
                recvfrom(listener, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (n != static_cast<ssize_t>(kLoginBlockSize))
                continue;
            from.sin_port = htons(CComm::kReplyPort);
            const auto strayBytes = strayRecord.Bytes();
            sendto(stray, strayBytes.data(), strayBytes.size(), 0,
                   reinterpret_cast<sockaddr*>(&from), sizeof from);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const auto ownBytes = ownRecord.Bytes();
            sendto(own, ownBytes.data(), ownBytes.size(), 0, reinterpret_cast<sockaddr*>(&from),
                   sizeof from);
            answered = true;
        }
    });
    ClickRow(0);
    sheet->PressNext();
    responder.join();
    for (int fd : {listener, stray, own})
        close(fd);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(sheet->GetActiveIndex(), SetupPage::Host);
    EXPECT_EQ(Bytes(theSettings), Bytes(ownRecord));
}

struct VersionCase {
    json versionText;
    const char* setupMessage;   // nullptr: passes to the login dialog
    const char* serviceMessage; // nullptr: passes
    int ackedTransfer;
};

const char* const kFirmwareOld =
    "The DOC firmware version is older, please update the newest version now!!";
const char* const kSetupOld =
    "The setup utility version is older, please use the newest setup utility now!!";
const char* const kServiceOld =
    "The service utility version is older, please use the newest service utility now!!";

const VersionCase kVersionCases[] = {
    {nullptr, kFirmwareOld, nullptr, 0},
    {"SetupVersion-0", kFirmwareOld, nullptr, 0},
    {"SetupVersion-1", nullptr, nullptr, 1},
    {"SetupVersion-2", kSetupOld, kServiceOld, 1},
    {"SetupVersion-12", kSetupOld, kServiceOld, 1},
};

TEST_F(ServerList, VersionChecksOfBothModes)
{
    std::vector<Appliance> appliances;
    for (size_t i = 0; i < std::size(kVersionCases); ++i) {
        const std::string n = std::to_string(11 + i);
        appliances.push_back({static_cast<std::int32_t>(11 + i), "127.0.0." + n, "host" + n,
                              "version case", kVersionCases[i].versionText, "admin", "pw"});
    }
    ASSERT_TRUE(Start(appliances));
    for (bool service : {false, true}) {
        SCOPED_TRACE(service ? "service mode" : "setup mode");
        OpenWizard(service);
        ASSERT_EQ(Page().m_list.GetItemCount(), static_cast<int>(std::size(kVersionCases)));
        for (size_t i = 0; i < std::size(kVersionCases); ++i) {
            const VersionCase& c = kVersionCases[i];
            SCOPED_TRACE(c.versionText.dump());
            const char* message = service ? c.serviceMessage : c.setupMessage;
            boxes.shown.clear();
            ClickRow(static_cast<int>(i));
            // A version that passes reaches the login dialog, which is cancelled.
            QStringList seen;
            if (message == nullptr)
                AnswerLoginDialog(std::nullopt, {}, &seen);
            sheet->PressNext();
            EXPECT_EQ(sheet->GetActiveIndex(), CommonPage::ServerList);
            EXPECT_EQ(theApp.m_bAckedTransfer, c.ackedTransfer);
            if (message == nullptr) {
                EXPECT_TRUE(boxes.shown.empty());
                EXPECT_EQ(seen.size(), 2) << "no login dialog";
            } else {
                ASSERT_EQ(boxes.shown.size(), 1u);
                EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(message));
                EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("KX20 Setup"));
                EXPECT_EQ(boxes.shown[0].type, static_cast<unsigned>(MB_ICONEXCLAMATION));
            }
        }
        CloseWizard();
    }
    ASSERT_EQ(m_emulator->Stop().status, 0);
    EXPECT_TRUE(Received("select-request").empty()); // refused or cancelled: nothing sent
}

TEST_F(ServerList, MoreThanFiftyAppliancesAreAllListedInOrderOfFirstAnswer)
{
    std::vector<Appliance> appliances;
    QStringList expected;
    for (int i = 0; i < 60; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "host-%02d", i);
        appliances.push_back({100 + i, "127.0.1." + std::to_string(i + 1), name, "one of many",
                              "SetupVersion-1", "admin", "pw"});
        expected << QString::fromLatin1(name);
    }
    ASSERT_TRUE(Start(appliances));
    OpenWizard();
    QStringList listed;
    for (const QStringList& row : Rows())
        listed << row[0];
    EXPECT_EQ(listed, expected);
    ASSERT_EQ(Page().m_serverIds.size(), 60u);
    EXPECT_EQ(Page().m_serverIds.back(), 159);

    // The last row logs in like any other. The emulator answers once it has stored the login,
    // which on a loaded machine may miss the wait: then the user presses Next again.
    ClickRow(59);
    ASSERT_EQ(Page().m_nSelected, 59);
    for (int press = 0; press < 3 && sheet->GetActiveIndex() == CommonPage::ServerList; ++press) {
        boxes.shown.clear();
        AnswerLoginDialog("admin", "pw");
        sheet->PressNext();
    }
    EXPECT_EQ(sheet->GetActiveIndex(), SetupPage::Host)
        << (boxes.shown.empty() ? "no message" : boxes.shown[0].text.toStdString());
    EXPECT_EQ(theApp.m_nServerId, 159);
}

// A sender at 127.0.0.9 that sends `answer` to the wizard's reply port every `everyMs` (0: as
// fast as the socket takes them) from the start, whether a search runs or not, until the test
// ends it, at most 10 s. It needs no wake-up when the search starts, so a loaded machine does
// not delay its first answer.
class Sender {
public:
    Sender(int everyMs, std::function<void(int fd, const sockaddr_in& to)> answer)
        : m_fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = inet_addr("127.0.0.9");
        EXPECT_EQ(bind(m_fd, reinterpret_cast<sockaddr*>(&own), sizeof own), 0);
        m_thread = std::thread([this, everyMs, answer = std::move(answer)] {
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(CComm::kReplyPort);
            to.sin_addr.s_addr = inet_addr("127.0.0.1");
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!m_stop && std::chrono::steady_clock::now() < end) {
                answer(m_fd, to);
                if (everyMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
            }
        });
    }
    ~Sender()
    {
        m_stop = true;
        m_thread.join();
        close(m_fd);
    }

private:
    int m_fd;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void SendTo(int fd, const sockaddr_in& to, const void* data, std::size_t size)
{
    sendto(fd, data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// Run with the waits scaled by 0.05 (a ctest entry of its own): 250 ms of quiet end a search,
// 3 s at the latest.
class DiscoveryBounds : public ServerList {};

TEST_F(DiscoveryBounds, ASenderThatNeverGoesQuietIsCutOffAtTheTimeLimitAndShortDatagramsMakeNoRow)
{
    const auto reply = BuildDiscoveryReply(42, "trickle", "never quiet", "SetupVersion-1");
    ASSERT_TRUE(reply);
    // Each round: an empty datagram, one of 3 bytes (both too short for a serverId), a reply.
    Sender trickle(ScaledTimeoutMs(5000) / 5, [&reply](int fd, const sockaddr_in& to) {
        SendTo(fd, to, "", 0);
        SendTo(fd, to, "\x2a\0\0", 3);
        SendTo(fd, to, reply->data(), reply->size());
    });
    QElapsedTimer clock;
    clock.start();
    OpenWizard();
    const qint64 elapsed = clock.elapsed();
    const int limit = ScaledTimeoutMs(CViewHostPage::kSearchLimitMs);
    EXPECT_GE(elapsed, limit - 20);
    EXPECT_LT(elapsed, limit + 1500);
    EXPECT_EQ(Page().m_serverIds, std::vector<std::int32_t>{42});
    ASSERT_EQ(Page().m_replyCounts.size(), 1u);
    EXPECT_GT(Page().m_replyCounts[0], 5);
    EXPECT_EQ(Status(), QStringLiteral("1 found."));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DiscoveryBounds, TenThousandRepliesEndTheSearch)
{
    const auto reply = BuildDiscoveryReply(42, "flood", "as fast as it can", "SetupVersion-1");
    ASSERT_TRUE(reply);
    Sender flood(0, [&reply](int fd, const sockaddr_in& to) {
        for (int i = 0; i < 50; ++i)
            SendTo(fd, to, reply->data(), reply->size());
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    });
    QElapsedTimer clock;
    clock.start();
    OpenWizard();
    EXPECT_LT(clock.elapsed(), ScaledTimeoutMs(CViewHostPage::kSearchLimitMs));
    EXPECT_EQ(Page().m_serverIds, std::vector<std::int32_t>{42});
    // The first reply makes the row; the search ends with the 10000th.
    EXPECT_EQ(Page().m_replyCounts,
              std::vector<std::int32_t>{CViewHostPage::kMaxDiscoveryReplies - 1});
}

} // namespace
