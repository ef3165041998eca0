// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For sheets driven without a network (walks over every page): while a server is pretended,
// the server list neither opens its transport nor discovers but lists that one server as
// chosen, and Next takes it as logged in. Nothing is sent, and the application's members
// about the chosen appliance stay as they were.

#include <QString>
#include <optional>

#include "app/CSetupApp.h"
#include "discovery/ApplianceAccess.h"
#include "discovery/CViewHostPage.h"
#include "discovery/SearchReport.h"
#include "platform/CPropertySheet.h"
#include "protocol/Messages.h"
#include "protocol/ServerSettings.h"

struct PretendedServer {
    int newServer = 1;
    int version = kProtocolVersion;
    ServerSettings record{}; // what a login to it receives
};

class PretendedAccess final : public IApplianceAccess {
public:
    void Activate(CViewHostPage& page) override { List(page); }
    void SearchAgain(CViewHostPage& page) override { List(page); }
    bool LogIn(CViewHostPage&, std::size_t) override
    {
        theSettings = server.record;
        return true;
    }

    PretendedServer server;

private:
    void List(CViewHostPage& page) const
    {
        page.m_list.DeleteAllItems();
        FoundAppliance appliance;
        appliance.serverId = 1;
        appliance.newServer = server.newServer == 1;
        appliance.version = server.version;
        page.m_search.Clear();
        page.m_search.Add(appliance);
        page.AddServerRow(QStringLiteral("Pretended Server"), QString());
        // Chosen as the only appliance a search finds is.
        page.ChooseOnlyRow();
        page.m_plan = {};
        page.SetDlgItemText(IDC_LIST_STATUS, FoundText(1, page.m_plan));
        if (CPropertySheet* sheet = page.GetParentSheet())
            sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    }
};

// Pretends `server` from now on, read again at every activation and every Next; nothing
// (std::nullopt) restores the real access.
inline void PretendServerForTest(std::optional<PretendedServer> server)
{
    static PretendedAccess access;
    if (server) {
        access.server = *server;
        SetApplianceAccess(&access);
    } else {
        SetApplianceAccess(nullptr);
    }
}
