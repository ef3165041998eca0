// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/common/TransportSetup.h"

#include "app/CSetupApp.h"
#include "platform/CWinApp.h"
#include "protocol/TransportMessage.h"

// Carries the choices held in theApp into a page's transport and search. The failure reporter
// captures nothing, so it stays valid after this function returns.
void ConfigureTransport(CComm& comm, std::vector<NetInterface> via)
{
    comm.SetDestinations(theApp.m_broadcastAddresses);
    comm.SetInterfaces(std::move(via));
    comm.SetFailureReporter([](const TransportFailure& failure) {
        AfxMessageBox(QString::fromLocal8Bit(TransportMessage(failure)));
    });
}

SearchPlan PlanSearchForApp()
{
    return PlanSearch(ListInterfaces(), theApp.m_interfaceNames,
                      !theApp.m_broadcastAddresses.empty());
}

std::vector<NetInterface> ChosenApplianceInterfaces()
{
    // Index 0 means no interface was chosen; the empty list leaves it to the routes.
    if (theApp.m_serverInterface.index == 0)
        return {};
    return {theApp.m_serverInterface};
}
