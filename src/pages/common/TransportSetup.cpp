// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/common/TransportSetup.h"

#include <QApplication>

#include "app/CSetupApp.h"
#include "pages/common/CWizardPage.h"
#include "platform/CWinApp.h"
#include "platform/Services.h"
#include "protocol/TransportMessage.h"

void ConfigureTransport(CComm& comm, std::vector<NetInterface> via,
                        std::function<void(const TransportFailure&)> observer)
{
    comm.SetDestinations(theApp.m_broadcastAddresses);
    comm.SetInterfaces(std::move(via));
    comm.SetFailureReporter([observer = std::move(observer)](const TransportFailure& failure) {
        if (observer)
            observer(failure);
        Services::MessageBox().Show(QApplication::activeWindow(),
                                    QString::fromLocal8Bit(TransportMessage(failure)),
                                    CWizardPage::CaptionText(kSetupCaption), MB_ICONEXCLAMATION);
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
