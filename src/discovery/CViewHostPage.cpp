#include "discovery/CViewHostPage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <span>

#include "app/CSetupApp.h"
#include "app/StartupProfile.h"
#include "discovery/CAuthDialog.h"
#include "platform/CPropertySheet.h"
#include "platform/DialogIds.h"
#include "platform/Services.h"
#include "protocol/ServerSettings.h"
#include "settings/CodePage.h"

namespace {

constexpr int kDiscoveryWaitMs = 5000;
constexpr int kLoginWaitMs = 1000;
// Bounds one discovery when a sender keeps answering: far above any real LAN.
constexpr int kMaxDiscoveryReplies = 10000;

std::optional<CViewHostPage::PretendedServer> g_pretended;

} // namespace

void CViewHostPage::PretendServerForTest(std::optional<PretendedServer> server)
{
    g_pretended = server;
}

void CViewHostPage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_SERVERS, m_list);
}

bool CViewHostPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    SetupColumns();
    m_list.SetItemChangedHandler([this] { OnItemChanged(); });
    return true;
}

void CViewHostPage::SetupColumns()
{
    const int w = m_list.GetWindowRect().width() / 3;
    m_list.InsertColumn(0, LoadString(IDS_COLUMN_HOST_NAME).left(49), w);
    m_list.InsertColumn(1, LoadString(IDS_COLUMN_DESCRIPTION).left(49), 2 * w);
}

void CViewHostPage::AddServerRow(const QString& text0, const QString& text1)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), text0);
    m_list.SetItemText(row, 1, text1);
}

void CViewHostPage::ClearTables()
{
    m_serverIds.clear();
    m_replyCounts.clear();
    m_newFlags.clear();
    m_versions.clear();
    m_senders.clear();
}

void CViewHostPage::OpenTransport()
{
    m_comm.SetDestinations(App().m_broadcastAddresses);
    m_comm.SetReporter(
        [](const std::string& text) { AfxMessageBox(QString::fromStdString(text)); });
    // The window keeps painting during a wait, but takes no input before the wait ends.
    m_comm.SetWaitHook([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    m_comm.ClearPeerFilter();
    m_comm.Open();
}

bool CViewHostPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK);
    SetTexts({{IDC_LIST_INTRO, IDS_LIST_INTRO}, {IDC_LIST_NEXT_HINT, IDS_LIST_NEXT_HINT}});
    SetStepLabel(IDC_LIST_STEP, IDS_STEP_SERVER_LIST);
    theSettings.Clear();
    m_list.DeleteAllItems();
    // No row of an earlier discovery stays chosen.
    m_nSelected = -1;
    ClearTables();
    if (g_pretended) {
        m_serverIds = {1};
        m_replyCounts = {0};
        m_newFlags = {g_pretended->newServer};
        m_versions = {g_pretended->version};
        m_senders = {0};
        AddServerRow(QStringLiteral("Pretended Server"), QString());
        m_nSelected = 0;
        SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    } else {
        OpenTransport();
        DiscoverServers();
    }
    return CWizardPage::OnSetActive();
}

void CViewHostPage::DiscoverServers()
{
    {
        CWaitCursor wait;
        m_list.DeleteAllItems();
        ClearTables();
        const auto request = BuildDiscoveryRequest();
        m_comm.Broadcast(request.data(), request.size());
        const std::span<const std::uint8_t> reply(m_reply.data(), kDiscoveryReplySize);
        for (int received = 0;
             received < kMaxDiscoveryReplies &&
             m_comm.WaitReply(m_reply.data(), kDiscoveryReplySize, kDiscoveryWaitMs) == 0;
             ++received) {
            // Bytes past the datagram's length read as zero, never as an earlier reply's.
            const DiscoveryReply r =
                ReadDiscoveryReply(reply, static_cast<std::size_t>(m_comm.LastReplyLength()));
            const auto known = std::find(m_serverIds.begin(), m_serverIds.end(), r.serverId);
            if (known != m_serverIds.end()) {
                ++m_replyCounts[static_cast<std::size_t>(known - m_serverIds.begin())];
                continue;
            }
            if (r.newServer)
                AddServerRow(QStringLiteral("New Server"), QStringLiteral("Need to configure"));
            else
                AddServerRow(RecordText(r.hostName), RecordText(r.description));
            m_newFlags.push_back(r.newServer ? 1 : 0);
            m_versions.push_back(r.version);
            m_serverIds.push_back(r.serverId);
            m_replyCounts.push_back(0);
            m_senders.push_back(m_comm.LastSender().sin_addr.s_addr);
        }
        m_comm.EndExchange();
    }
    if (m_list.GetItemCount() == 0)
        MessageBox(QStringLiteral("No detected server.\n"), QStringLiteral("Warning"),
                   MB_ICONEXCLAMATION);
}

void CViewHostPage::OnItemChanged()
{
    // The chosen row is the highlighted one, whether a press or the keyboard moved it (the
    // row under the last press alone would leave keyboard users stuck, and after an arrow
    // key would log in to another appliance than the one shown chosen).
    const int selected = m_list.GetNextSelectedItem();
    m_nSelected = selected >= 0 ? selected : m_list.HitTest(m_list.m_ptLastClick);
    if (m_nSelected >= 0)
        SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

bool CViewHostPage::OnKillActive()
{
    m_comm.Close();
    m_list.DeleteAllItems();
    return CWizardPage::OnKillActive();
}

int CViewHostPage::Message(const QString& text, unsigned type)
{
    return MessageBox(text, QString::fromUtf8(kSetupCaption), type);
}

int CViewHostPage::OnWizardNext()
{
    const int i = m_nSelected;
    if (i < 0 || i >= static_cast<int>(m_serverIds.size())) {
        Message(QStringLiteral("Please select a server."), MB_ICONEXCLAMATION);
        return -1;
    }
    const auto row = static_cast<std::size_t>(i);
    CSetupApp& app = App();
    const int version = m_versions[row];
    app.m_bAckedTransfer = version != 0 ? 1 : 0;
    if (app.m_bServiceMode == 0) {
        if (version < kProtocolVersion) {
            Message(QStringLiteral("The DOC firmware version is older, please update the newest "
                                   "version now!!"),
                    MB_ICONEXCLAMATION);
            return -1;
        }
        if (version > kProtocolVersion) {
            Message(QStringLiteral("The setup utility version is older, please use the newest "
                                   "setup utility now!!"),
                    MB_ICONEXCLAMATION);
            return -1;
        }
    } else if (version > kProtocolVersion) {
        Message(QStringLiteral("The service utility version is older, please use the newest "
                               "service utility now!!"),
                MB_ICONEXCLAMATION);
        return -1;
    }

    if (m_newFlags[row] == 1) {
        app.m_bNewServer = 1;
    } else {
        app.m_bNewServer = 0;
        if (!g_pretended) {
            // A new dialog for every attempt: it starts empty.
            CAuthDialog dialog(app.m_login);
            if (dialog.DoModal(GetSafeHwnd() != nullptr ? GetSafeHwnd()->window() : nullptr) !=
                IDOK)
                return -1;
        }
    }
    if (g_pretended)
        theSettings = g_pretended->record;
    else if (!Login(i))
        return -1;
    UseProfileAfterLogin(theSettings);
    app.m_nStep += 1;
    return 0;
}

bool CViewHostPage::Login(int i)
{
    const auto row = static_cast<std::size_t>(i);
    CSetupApp& app = App();
    const auto select = BuildSelectRequest(m_serverIds[row], m_replyCounts[row]);
    m_comm.Broadcast(select.data(), select.size());
    m_comm.EndExchange();

    // Only the chosen appliance's address may answer; other senders are skipped by the wait.
    m_comm.SetPeerFilter({m_senders[row]});
    const auto login = BuildLoginBytes(app.m_login);
    m_comm.Broadcast(login.data(), login.size());
    int rc = -1;
    {
        CWaitCursor wait;
        rc = m_comm.WaitReply(m_settingsReply.data(), kSettingsReplySize, kLoginWaitMs);
    }
    const std::span<const std::uint8_t> reply(
        m_settingsReply.data(), rc == 0 ? static_cast<std::size_t>(m_comm.LastReplyLength()) : 0);
    m_comm.EndExchange();
    m_comm.ClearPeerFilter();
    // A reply shorter than the record is no record: the same as no reply.
    const std::optional<std::int32_t> result = ReadLoginResult(reply);
    if (!result || !theSettings.Receive(reply)) {
        Message(QStringLiteral("No data receive"), MB_ICONEXCLAMATION);
        return false;
    }
    app.m_nServerId = m_serverIds[row];
    app.m_nServerTag = m_replyCounts[row];
    app.m_nServerAddress = m_senders[row];
    if (m_newFlags[row] == 0)
        theSettings.adminPassword[0] = '\0';
    if (*result == 0) {
        Message(LoadString(IDS_LOGIN_FAILED), MB_OK);
        return false;
    }
    return true;
}

int CViewHostPage::OnWizardBack()
{
    App().m_nStep -= 1;
    return 0;
}

bool CViewHostPage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
