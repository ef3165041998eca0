// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// kx20ctl's side of the network, by the wizard's rules: requests to --broadcast or out of
// every interface that can broadcast (limited by --interface), the search of the server list,
// and once an appliance is chosen, its interface alone. Transport failures go to standard
// error with their cause, each text once. Every wait ends once the command's deadline passed.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ctl/CtlOptions.h"
#include "ctl/ExitStatus.h"
#include "protocol/ApplianceSearch.h"
#include "protocol/CComm.h"
#include "protocol/NeighbourTable.h"
#include "protocol/SearchPlan.h"

class Deadline;
class Progress;

class CtlNetwork {
public:
    CtlNetwork(const CtlOptions& options, Progress& progress, const Deadline& deadline);

    // One search, as the server list runs it: every appliance that answers.
    const std::vector<FoundAppliance>& Search();
    const std::vector<FoundAppliance>& Found() const { return m_search.Found(); }
    const SearchPlan& Plan() const { return m_plan; }

    // The interfaces requests to `appliance` leave by: the one its reply came in on.
    std::vector<NetInterface> ViaFor(const FoundAppliance& appliance) const;
    std::string InterfaceOf(const FoundAppliance& appliance) const;
    // The hardware address the neighbour table knows for it (the table as read once after
    // the search); empty when none.
    std::string HardwareOf(const FoundAppliance& appliance) const;

    // After a search that found nothing: what was searched and what to check.
    CtlFailure NothingFound() const;
    // After a search the deadline cut short.
    CtlFailure SearchRanOut() const;

    CComm& Comm() { return m_comm; }
    Progress& Status() { return m_progress; }
    const Deadline& Time() const { return m_deadline; }

private:
    const CtlOptions& m_options;
    Progress& m_progress;
    const Deadline& m_deadline;
    CComm m_comm;
    SearchPlan m_plan;
    ApplianceSearch m_search;
    std::set<std::string> m_reported; // transport messages already shown
    // The neighbour table, read once for the appliances of a search: thousands may be listed.
    mutable std::optional<NeighbourTable> m_neighbours;
};
