// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/CtlNetwork.h"

#include "ctl/Deadline.h"
#include "ctl/Progress.h"
#include "discovery/SearchReport.h"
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
    m_neighbours.reset();
    m_progress.Note("Searching for appliances…");
    if (m_plan.SendsNothing())
        return m_search.Found(); // empty: nothing was sent
    // The count is drawn once every answer that has come is taken: a burst of answers is
    // read whole first.
    std::size_t shown = 0;
    m_search.Run(m_comm, [this, &shown] {
        if (Found().size() == shown)
            return;
        shown = Found().size();
        m_progress.Transient(SearchingText(static_cast<int>(shown)).toStdString());
    });
    if (!Found().empty())
        m_progress.Note(FoundText(static_cast<int>(Found().size()), m_plan).toStdString());
    else
        m_progress.EndBar();
    if (m_search.Dropped() > 0)
        m_progress.Note("kx20ctl: some appliances may be missing: the system dropped " +
                        std::to_string(m_search.Dropped()) +
                        " of the answers; run the command again to find them.");
    return Found();
}

std::vector<NetInterface> CtlNetwork::ViaFor(const FoundAppliance& appliance) const
{
    // The leading :: is needed, since the member InterfaceOf hides the free function.
    return ::InterfaceOf(m_plan.via, appliance.interfaceIndex);
}

std::string CtlNetwork::InterfaceOf(const FoundAppliance& appliance) const
{
    // Looks in all interfaces of the plan, not just those searched through.
    return InterfaceName(m_plan.all, appliance.interfaceIndex);
}

std::string CtlNetwork::HardwareOf(const FoundAppliance& appliance) const
{
    if (!m_neighbours)
        m_neighbours = NeighbourTable::Read();
    return m_neighbours->HardwareAddress(appliance.sender, InterfaceOf(appliance));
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
