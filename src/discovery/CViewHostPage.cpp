// SPDX-License-Identifier: GPL-3.0-or-later
#include "discovery/CViewHostPage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <optional>

#include "app/CSetupApp.h"
#include "app/StartupProfile.h"
#include "discovery/ApplianceAccess.h"
#include "discovery/CAuthDialog.h"
#include "discovery/SearchReport.h"
#include "discovery/ServerColumns.h"
#include "pages/common/TransportSetup.h"
#include "platform/Anchors.h"
#include "platform/CPropertySheet.h"
#include "platform/DialogIds.h"
#include "platform/Services.h"
#include "protocol/LoginExchange.h"
#include "protocol/ServerSettings.h"
#include "protocol/UserText.h"
#include "settings/CodePage.h"

namespace {

// Runs the discovery, lists what answers and logs in to the chosen row. Activation opens the
// transport and calls DiscoverServers, which repeats Search while a restart is asked for and then
// lets ReportSearch complete the page. ListFound adds each appliance to the list and, at the same
// index, to the parallel tables that Next reads through m_nSelected, so rows and tables must be
// cleared and grown together. Waits pump the event loop, so button and list handlers can run while
// Search is still on the stack.
QString Dotted(in_addr_t address)
{
    return QString::fromStdString(DottedAddress(address));
}

// Where the search's status lies (dialog units) below the chosen row's details, as the template
// has it, and alone while no row is chosen.
const QRect kStatusBelowDetail(106, 147, 218, 53);
const QRect kStatusAlone(106, 127, 218, 73);

} // namespace

void CViewHostPage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_SERVERS, m_list);
}

bool CViewHostPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    // A larger window shows more of the list; the texts below it follow its foot.
    SetDlgItemAnchor(IDC_LIST_INTRO, ANCHOR_GROW_WIDTH);
    SetDlgItemAnchor(IDC_LIST_SERVERS, ANCHOR_GROW_WIDTH | ANCHOR_GROW_HEIGHT);
    for (DlgItemId id : {IDC_LIST_DETAIL, IDC_LIST_STATUS, IDC_LIST_NEXT_HINT})
        SetDlgItemAnchor(id, ANCHOR_GROW_WIDTH | ANCHOR_MOVE_DOWN);
    SetDlgItemAnchor(IDC_LIST_SEARCH_AGAIN, ANCHOR_MOVE_RIGHT | ANCHOR_MOVE_DOWN);
    SetupColumns();
    m_list.SetItemChangedHandler([this] { OnItemChanged(); });
    m_list.SetResizeHandler([this] { FitColumns(); });
    OnClicked(IDC_LIST_SEARCH_AGAIN, [this] { OnSearchAgain(); });
    return true;
}

void CViewHostPage::SetupColumns()
{
    m_list.InsertColumn(kHostColumn, LoadString(IDS_COLUMN_HOST_NAME).left(49), 0);
    m_list.InsertColumn(kDescriptionColumn, LoadString(IDS_COLUMN_DESCRIPTION).left(49), 0);
    m_list.InsertColumn(kAddressColumn, tr("Address"), 0);
    m_list.InsertColumn(kInterfaceColumn, tr("Interface"), 0);
    m_list.InsertColumn(kHardwareColumn, tr("MAC address"), 0);
    m_list.InsertColumn(kVersionColumn, tr("Version"), 0);
    FitColumns();
}

void CViewHostPage::FitColumns()
{
    std::vector<int> natural;
    std::vector<int> titles;
    for (int c = 0; c < kColumns; ++c) {
        natural.push_back(m_list.GetColumnContentWidth(c));
        // The host name is what the user looks for: it is never cut.
        titles.push_back(c == kHostColumn ? natural.back() : m_list.GetColumnTitleWidth(c));
    }
    // The description is the text that may be long (79 characters); it gives way first.
    const std::vector<int> widths =
        FitColumnWidths(natural, titles, kDescriptionColumn, m_list.GetClientWidth());
    for (int c = 0; c + 1 < kColumns; ++c)
        m_list.SetColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    // The last column takes what is left, also when a vertical scroll bar comes or goes.
    m_list.SetColumnWidth(kColumns - 1, LVSCW_AUTOSIZE_USEHEADER);
    m_bColumnsStale = false;
    m_lastFit = std::chrono::steady_clock::now();
}

// Called for each listed row and from the wait hook: a burst of replies costs one fit per 150 ms,
// and its last rows still get their turn while the search goes on waiting.
void CViewHostPage::FitColumnsWhenDue()
{
    constexpr auto kFitInterval = std::chrono::milliseconds(150);
    if (m_bColumnsStale && std::chrono::steady_clock::now() - m_lastFit >= kFitInterval)
        FitColumns();
}

// Appends at the end, so the new row's index equals the size of the tables before ListFound pushes
// its entries.
void CViewHostPage::AddServerRow(const QString& text0, const QString& text1)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), text0);
    m_list.SetItemText(row, 1, text1);
}

void CViewHostPage::OpenTransport()
{
    ConfigureTransport(m_comm, {}, [this](const TransportFailure& failure) {
        if (failure.fault != TransportFault::ReplyBind || !m_bSearching)
            return;
        // No answer can arrive: the page says why before the message does, and the search
        // ends at its first wait.
        m_nPortError = failure.error != 0 ? failure.error : -1;
        SetDlgItemText(IDC_LIST_STATUS, PortUnavailableText(failure.error));
    });
    // The window keeps painting during a wait. During a search it takes input too, so that
    // Cancel and "Search again" work (Back and Next are disabled meanwhile); during the login
    // it takes none before the wait ends.
    m_comm.SetWaitHook([this] {
        if (!m_bSearching) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return;
        }
        // Rows go on appearing also while answers never stop coming.
        ListFound(true);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (SheetEnding() || m_nPortError != 0)
            m_comm.EndExchange(); // the wait ends at once
    });
    m_comm.ClearPeerFilter();
    m_comm.Open();
}

bool CViewHostPage::SheetEnding() const
{
    const CPropertySheet* sheet = GetParentSheet();
    return sheet != nullptr && sheet->IsEnding();
}

bool CViewHostPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK);
    SetTexts({{IDC_LIST_INTRO, IDS_LIST_INTRO}, {IDC_LIST_NEXT_HINT, IDS_LIST_NEXT_HINT}});
    SetDlgItemText(IDC_LIST_SEARCH_AGAIN, tr("&Search again"));
    SetDlgItemText(IDC_LIST_STATUS, QString());
    SetStepLabel(IDC_LIST_STEP, IDS_STEP_SERVER_LIST);
    theSettings.Clear();
    m_list.DeleteAllItems();
    // No row of an earlier discovery stays chosen.
    m_nSelected = -1;
    ShowChosenDetail();
    m_search.Clear();
    ApplianceAccess().Activate(*this);
    return CWizardPage::OnSetActive();
}

void CViewHostPage::DiscoverServers()
{
    // The flag is reset before each pass, since a press during the pass sets it and ends the
    // exchange. A closing sheet stops the loop even if a restart was asked for.
    do {
        m_bSearchAgain = false;
        Search();
    } while (m_bSearchAgain && !SheetEnding());
    // On a closing sheet no buttons are enabled and no message box appears.
    if (!SheetEnding())
        ReportSearch();
}

void CViewHostPage::Search()
{
    CWaitCursor wait;
    m_bSearching = true;
    // Back and Next wait for the end of the search; Cancel and "Search again" stay live.
    SetWizardButtons(0);
    m_list.DeleteAllItems();
    m_search.Clear();
    m_nSelected = -1;
    m_nPortError = 0;
    ShowChosenDetail();
    m_plan = PlanSearchForApp();
    m_comm.SetInterfaces(m_plan.via);
    SetDlgItemText(IDC_LIST_STATUS, SearchingText(0));
    FitColumns();
    if (!m_plan.SendsNothing())
        m_search.Run(m_comm, [this] { ListFound(false); });
    m_bSearching = false;
    // The rows of the last answers, unless the search is cut short.
    if (!m_bSearchAgain && !SheetEnding())
        ListFound(false);
}

void CViewHostPage::ListFound(bool oneSlice)
{
    // A slice of rows takes a fraction of a millisecond to draw.
    constexpr std::size_t kSlice = 64;
    const std::vector<FoundAppliance>& found = m_search.Found();
    auto listed = static_cast<std::size_t>(m_list.GetItemCount());
    std::optional<NeighbourTable> neighbours;
    bool drew = false;
    while (listed < found.size()) {
        if (m_bSearching && !(oneSlice && !drew) && m_comm.ReadAhead())
            break;
        if (!neighbours)
            neighbours = NeighbourTable::Read(); // once for all the rows of a burst
        for (const std::size_t end = std::min(found.size(), listed + kSlice); listed < end;)
            AddFoundRow(found[listed++], *neighbours);
        drew = true;
    }
    if (drew) {
        SetDlgItemText(IDC_LIST_STATUS, SearchingText(m_list.GetItemCount()));
        m_bColumnsStale = true;
    }
    if (!m_bSearching || !m_comm.ReadAhead())
        FitColumnsWhenDue();
}

void CViewHostPage::AddFoundRow(const FoundAppliance& r, const NeighbourTable& neighbours)
{
    if (r.newServer)
        AddServerRow(tr("New Server"), tr("Need to configure"));
    else
        AddServerRow(RecordText(r.hostName), RecordText(r.description));

    const int row = m_list.GetItemCount() - 1;
    const std::string name = InterfaceName(m_plan.all, r.interfaceIndex);
    m_list.SetItemText(row, kAddressColumn, Dotted(r.sender));
    m_list.SetItemText(row, kInterfaceColumn, QString::fromLocal8Bit(name.c_str()));
    m_list.SetItemText(row, kHardwareColumn,
                       QString::fromStdString(neighbours.HardwareAddress(r.sender, name)));
    m_list.SetItemText(row, kVersionColumn, RecordText(r.versionText));
}

void CViewHostPage::ReportSearch()
{
    // A neighbour entry may come after the reply that caused it.
    const NeighbourTable neighbours = NeighbourTable::Read();
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (!m_list.GetItemText(row, kHardwareColumn).isEmpty())
            continue;
        const FoundAppliance& r = m_search.Found()[static_cast<std::size_t>(row)];
        const std::string name = InterfaceName(m_plan.all, r.interfaceIndex);
        m_list.SetItemText(row, kHardwareColumn,
                           QString::fromStdString(neighbours.HardwareAddress(r.sender, name)));
    }
    FitColumns();
    ChooseOnlyRow();
    SetWizardButtons(m_nSelected >= 0 ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
    if (m_nPortError != 0) {
        // Nothing could answer: the page keeps saying why, and no firewall is blamed.
        SetDlgItemText(IDC_LIST_STATUS, PortUnavailableText(m_nPortError));
        return;
    }
    const std::vector<std::string>& destinations = App().m_broadcastAddresses;
    // Answers the system dropped: the list may lack their appliances.
    const QString dropped = m_search.Dropped() > 0
                                ? QLatin1Char('\n') + DroppedAnswersText(m_search.Dropped())
                                : QString();
    if (m_list.GetItemCount() > 0) {
        SetDlgItemText(IDC_LIST_STATUS, FoundText(m_list.GetItemCount(), m_plan) + dropped);
        return;
    }
    SetDlgItemText(IDC_LIST_STATUS, NothingFoundText(m_plan, destinations) + dropped);
    MessageBox(tr("No detected server.") + QLatin1Char('\n') +
                   NothingFoundMessageDetail(m_plan, destinations),
               tr("Warning"), MB_ICONEXCLAMATION);
}

void CViewHostPage::ChooseOnlyRow()
{
    if (m_list.GetItemCount() == 1 && m_list.GetNextSelectedItem() < 0)
        m_list.SelectItem(0);
}

QString CViewHostPage::ChosenDetail() const
{
    if (m_nSelected < 0 || m_nSelected >= m_list.GetItemCount())
        return {};
    const auto text = [this](int column) {
        const QString t = m_list.GetItemText(m_nSelected, column);
        return t.isEmpty() ? CViewHostPage::tr("unknown") : t;
    };
    return CViewHostPage::tr(
               "Address: %1 \u00b7 Interface: %2 \u00b7 MAC address: %3 \u00b7 Version: %4")
        .arg(text(kAddressColumn), text(kInterfaceColumn), text(kHardwareColumn),
             text(kVersionColumn));
}

void CViewHostPage::ShowChosenDetail()
{
    const QString detail = ChosenDetail();
    SetDlgItemText(IDC_LIST_DETAIL, detail);
    // Its own name, which keeps the text: screen readers read the name in place of a label's text.
    SetDlgItemName(IDC_LIST_DETAIL, CViewHostPage::tr("Chosen server: %1").arg(detail));
    ShowDlgItem(IDC_LIST_DETAIL, !detail.isEmpty());
    // While no row is chosen the status has the room of both, as much as a search that found
    // nothing needs to say what it searched.
    MoveDlgItem(IDC_LIST_STATUS, detail.isEmpty() ? kStatusAlone : kStatusBelowDetail);
}

void CViewHostPage::OnSearchAgain()
{
    if (m_bSearching) {
        // The search under way ends at once and starts anew.
        m_bSearchAgain = true;
        m_comm.EndExchange();
        return;
    }
    ApplianceAccess().SearchAgain(*this);
}

void CViewHostPage::OnItemChanged()
{
    // The chosen row is the highlighted one, whether a press or the keyboard moved it (the
    // row under the last press alone would leave keyboard users stuck, and after an arrow
    // key would log in to another appliance than the one shown chosen).
    const int selected = m_list.GetNextSelectedItem();
    m_nSelected = selected >= 0 ? selected : m_list.HitTest(m_list.m_ptLastClick);
    ShowChosenDetail();
    // During a search Next waits for its end.
    if (m_nSelected >= 0 && !m_bSearching)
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
    return MessageBox(text, CaptionText(kSetupCaption), type);
}

int CViewHostPage::OnWizardNext()
{
    const int i = m_nSelected;
    if (i < 0 || i >= static_cast<int>(m_serverIds.size())) {
        Message(tr("Please select a server."), MB_ICONEXCLAMATION);
        return -1;
    }
    const auto row = static_cast<std::size_t>(i);
    CSetupApp& app = App();
    const int version = m_versions[row];
    app.m_bAckedTransfer = version != 0 ? 1 : 0;
    if (const char* refusal = VersionRefusal(version, app.m_bServiceMode != 0)) {
        Message(QString::fromStdString(UserText("LoginExchange", refusal)), MB_ICONEXCLAMATION);
        return -1;
    }

    app.m_bNewServer = m_newFlags[row] == 1 ? 1 : 0;
    if (!ApplianceAccess().LogIn(*this, row))
        return -1;
    UseProfileAfterLogin(theSettings);
    // The first page of the mode's own pages.
    return app.m_bServiceMode ? NextTo(ServicePage::Selection) : NextTo(SetupPage::Host);
}

bool CViewHostPage::Login(std::size_t row)
{
    CSetupApp& app = App();
    // A copy: the dialog and the waits run the event loop.
    const FoundAppliance chosen = m_search.Found()[row];
    if (!chosen.newServer) {
        // A new dialog for every attempt; after a refusal by this appliance it keeps the user
        // name typed, and the password is typed again.
        const QString name = RecordText(chosen.hostName);
        const bool retry =
            m_refusedUser && m_refusedServer == chosen.serverId && m_refusedSender == chosen.sender;
        CAuthDialog dialog(app.m_login,
                           CViewHostPage::tr("Appliance: %1 (%2)").arg(name, Dotted(chosen.sender)),
                           retry ? *m_refusedUser : QString());
        if (dialog.DoModal(GetSafeHwnd() != nullptr ? GetSafeHwnd()->window() : nullptr) != IDOK)
            return false;
    }
    // From here on requests go out on the chosen appliance's interface only.
    const std::vector<NetInterface> via = InterfaceOf(m_plan.via, chosen.interfaceIndex);
    LoginOutcome outcome = LoginOutcome::NoRecord;
    {
        CWaitCursor wait;
        outcome = LogIn(m_comm, chosen, via, app.m_login, theSettings);
    }
    if (outcome == LoginOutcome::NoRecord) {
        Message(tr("No data receive"), MB_ICONEXCLAMATION);
        return false;
    }
    app.m_nServerId = chosen.serverId;
    app.m_nServerTag = chosen.replyCount;
    app.m_nServerAddress = chosen.sender;
    app.m_serverInterface = via.empty() ? NetInterface{} : via.front();
    if (outcome == LoginOutcome::Refused) {
        if (!chosen.newServer) {
            m_refusedUser = RecordText(FieldText(app.m_login.userName));
            m_refusedServer = chosen.serverId;
            m_refusedSender = chosen.sender;
        }
        Message(LoadString(IDS_LOGIN_FAILED), MB_OK);
        return false;
    }
    m_refusedUser.reset();
    return true;
}

int CViewHostPage::OnWizardBack()
{
    return BackTo(CommonPage::Welcome);
}

bool CViewHostPage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
