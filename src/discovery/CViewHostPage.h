// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <netinet/in.h>
#include <optional>

#include "discovery/CServerListCtrl.h"
#include "discovery/RowTable.h"
#include "pages/common/CWizardPage.h"
#include "protocol/ApplianceSearch.h"
#include "protocol/CComm.h"
#include "protocol/NeighbourTable.h"
#include "protocol/SearchPlan.h"

// The list of appliances found on the LAN, from which the user picks one. Every activation
// runs a new discovery; Next checks the chosen appliance's version, logs in to it and
// receives its settings record. Activation, "Search again" and the login go through
// ApplianceAccess(), whose real access runs them over m_comm.
class CViewHostPage : public CWizardPage {
    Q_DECLARE_TR_FUNCTIONS(CViewHostPage)

public:
    CViewHostPage() : CWizardPage(IDD_SERVER_LIST) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    bool OnQueryCancel() override;

    // The list's columns: host name and description, then what tells appliances apart: the
    // address of the first reply, the interface it came in on, the hardware address the
    // neighbour table knows for it, and the version text.
    enum Column {
        kHostColumn,
        kDescriptionColumn,
        kAddressColumn,
        kInterfaceColumn,
        kHardwareColumn,
        kVersionColumn,
        kColumns
    };
    void SetupColumns();
    // Appends a row with `text0` in column 0 and `text1` in column 1.
    void AddServerRow(const QString& text0, const QString& text1);
    // Broadcasts the discovery request (once on every interface of the search) and lists every
    // appliance that answers, in order of first answer, until 5000 ms pass without a reply,
    // 60 s have passed or 10000 replies came. The page says what it is doing meanwhile, and
    // the window takes input: Cancel ends the search, "Search again" starts it anew. When
    // nothing was found, the page says what was searched and what to check.
    void DiscoverServers();
    // Configures and opens the transport, whose waits keep the window painting.
    void OpenTransport();
    // When the search listed exactly one appliance, chooses it (Next is then enabled).
    void ChooseOnlyRow();
    // "Address: … · Interface: … · MAC address: … · Version: …" of the chosen row; empty
    // when no row is chosen.
    QString ChosenDetail() const;
    // Logs in to the appliance of `row`: the login dialog for a configured appliance, then
    // the select request, the login block and the wait for the settings record. False after a
    // message or a cancelled dialog.
    bool Login(std::size_t row);

    CComm m_comm;
    CServerListCtrl m_list;
    int m_nSelected = -1; // row under the last press, -1 for none
    // The last search's appliances, one per row at the row's index.
    ApplianceSearch m_search;
    // Their fields by row, read from m_search.
    RowTable<std::int32_t> m_serverIds{m_search,
                                       [](const FoundAppliance& a) { return a.serverId; }};
    // Further replies with the same serverId.
    RowTable<std::int32_t> m_replyCounts{m_search,
                                         [](const FoundAppliance& a) { return a.replyCount; }};
    // 1: listed as a new server.
    RowTable<std::int32_t> m_newFlags{
        m_search, [](const FoundAppliance& a) -> std::int32_t { return a.newServer ? 1 : 0; }};
    // Protocol version, 0 when none was sent.
    RowTable<std::int32_t> m_versions{m_search, [](const FoundAppliance& a) { return a.version; }};
    // Source of the first reply (network order).
    RowTable<in_addr_t> m_senders{m_search, [](const FoundAppliance& a) { return a.sender; }};
    // What the last search searched.
    SearchPlan m_plan;
    bool m_bSearching = false;
    // Why the last search could receive nothing: the errno of the failed bind of the reply
    // port (-1 when the system gave none); 0 when it could.
    int m_nPortError = 0;

    // A search ends at the latest after this long or after this many replies: a sender that
    // never goes quiet cannot keep the page searching.
    static constexpr int kSearchLimitMs = ApplianceSearch::kLimitMs;
    static constexpr int kMaxDiscoveryReplies = ApplianceSearch::kMaxReplies;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnItemChanged();
    void OnSearchAgain();
    // One search, from the request to the end of the replies.
    void Search();
    // Draws a row for each appliance found and not yet listed, a slice of rows at a time.
    // During a search it stops as soon as answers wait to be read, after a first slice when
    // `oneSlice`: a burst of answers is read whole before rows are drawn, so that it does not
    // overflow the socket meanwhile.
    void ListFound(bool oneSlice);
    void AddFoundRow(const FoundAppliance& r, const NeighbourTable& neighbours);
    // Shows what the search found, or why it may have found nothing.
    void ReportSearch();
    // Column widths that fit the list: the columns' texts whole when they fit, the
    // description cut first when they do not.
    void FitColumns();
    // During a search: the same, for the rows listed since, at most a few times a second (a
    // fit measures a thousand rows, and thousands may answer at once).
    void FitColumnsWhenDue();
    bool SheetEnding() const;
    // Shows the chosen row's details below the list, or hides that line.
    void ShowChosenDetail();

    // The user name of the last login that an appliance refused, and that appliance.
    std::optional<QString> m_refusedUser;
    std::int32_t m_refusedServer = 0;
    in_addr_t m_refusedSender = 0;
    bool m_bSearchAgain = false;  // "Search again" was pressed during a search
    bool m_bColumnsStale = false; // rows were listed since the columns were last fitted
    std::chrono::steady_clock::time_point m_lastFit{};
    int Message(const QString& text, unsigned type);
};
