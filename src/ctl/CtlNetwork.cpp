// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/CtlNetwork.h"

#include "ctl/Deadline.h"
#include "ctl/Progress.h"
#include "discovery/SearchReport.h"
#include "protocol/NeighbourTable.h"
#include "protocol/TransportMessage.h"

CtlNetwork::CtlNetwork(const CtlOptions& options, Progress& progress, const Deadline& deadline)
    : m_options(options), m_progress(progress), m_deadline(deadline)
{
    deadline.Watch(m_comm);
    m_comm.SetDestinations(options.broadcast);
    m_comm.SetFailureReporter([this](const TransportFailure& failure) {
        const std::string text = TransportMessage(failure);
        if (m_reported.insert(text).second)
            m_progress.Note("kx20ctl: " + text);
    });
    m_comm.Open();
}

const std::vector<FoundAppliance>& CtlNetwork::Search()
{
    m_plan = PlanSearch(ListInterfaces(), m_options.interfaces, !m_options.broadcast.empty());
    m_comm.SetInterfaces(m_plan.via);
    m_comm.ClearPeerFilter();
    m_progress.Note("Searching for appliances…");
    if (m_plan.SendsNothing())
        return m_search.Found(); // empty: nothing was sent
    m_search.Run(m_comm, [this](std::size_t) {
        m_progress.Transient(SearchingText(static_cast<int>(Found().size())).toStdString());
    });
    if (!Found().empty())
        m_progress.Note(FoundText(static_cast<int>(Found().size()), m_plan).toStdString());
    else
        m_progress.EndBar();
    return Found();
}

std::vector<NetInterface> CtlNetwork::ViaFor(const FoundAppliance& appliance) const
{
    return ::InterfaceOf(m_plan.via, appliance.interfaceIndex);
}

std::string CtlNetwork::InterfaceOf(const FoundAppliance& appliance) const
{
    return InterfaceName(m_plan.all, appliance.interfaceIndex);
}

std::string CtlNetwork::HardwareOf(const FoundAppliance& appliance) const
{
    return HardwareAddress(appliance.sender, InterfaceOf(appliance));
}

CtlFailure CtlNetwork::NothingFound() const
{
    return {kExitNoAnswer, "no appliance answered.\n" +
                               NothingFoundText(m_plan, m_options.broadcast).toStdString()};
}

CtlFailure CtlNetwork::SearchRanOut() const
{
    return m_deadline.RanOut("during the search for appliances: nothing was sent to an "
                             "appliance");
}
