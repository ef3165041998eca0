// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/SearchPlan.h"

#include <algorithm>

// Decides which interfaces a discovery request leaves by, and lets a caller narrow such a list to
// one interface. PlanSearch filters the interfaces down to those that can broadcast, then applies
// the given names or destinations; InterfaceOf later picks a single entry by its index.
SearchPlan PlanSearch(std::vector<NetInterface> all, const std::vector<std::string>& names,
                      bool destinationsGiven)
{
    SearchPlan plan;
    plan.destinations = destinationsGiven;
    const std::vector<NetInterface> usable = BroadcastInterfaces(all);
    if (names.empty()) {
        if (!destinationsGiven)
            plan.via = usable;
        plan.routed = plan.via.empty();
    } else {
        // Walking the usable interfaces rather than the names keeps a name given twice from
        // sending the request twice.
        for (const NetInterface& i : usable) {
            if (std::find(names.begin(), names.end(), i.name) != names.end())
                plan.via.push_back(i);
        }
        for (const std::string& name : names) {
            const std::string why = WhyNoBroadcast(all, name);
            if (!why.empty())
                plan.refused.push_back(name + ": " + why);
        }
    }
    // Moved last, because the lookups above still read `all`.
    plan.all = std::move(all);
    return plan;
}

std::vector<NetInterface> InterfaceOf(const std::vector<NetInterface>& via, unsigned index)
{
    const auto found = std::find_if(via.begin(), via.end(),
                                    [index](const NetInterface& i) { return i.index == index; });
    if (found == via.end() || index == 0)
        return {};
    return {*found};
}
