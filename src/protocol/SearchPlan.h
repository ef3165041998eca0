// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which interfaces a discovery's request leaves by. Without --broadcast it goes out once on
// every interface that can broadcast (an unconfigured appliance hears only the limited
// broadcast, and the kernel would send that out of the default route's interface alone);
// --interface limits that to the named interfaces; with --broadcast alone the system's routes
// choose, as they do when no interface can broadcast.

#include <string>
#include <vector>

#include "protocol/NetInterfaces.h"

struct SearchPlan {
    std::vector<NetInterface> all; // every interface with an IPv4 address
    std::vector<NetInterface> via; // the request leaves once through each of these
    // Interfaces named with --interface that carry no request, each as "NAME: why".
    std::vector<std::string> refused;
    bool routed = false;       // via is empty and the system's routes choose
    bool destinations = false; // --broadcast named the destinations

    // No request leaves at all: --interface named only interfaces that cannot carry one.
    bool SendsNothing() const { return via.empty() && !routed; }
};

// `names`: the --interface names (empty: every interface); `destinationsGiven`: --broadcast.
SearchPlan PlanSearch(std::vector<NetInterface> all, const std::vector<std::string>& names,
                      bool destinationsGiven);

// The interface of `via` with index `index`, alone; empty when there is none (then the
// system's routes choose, as for a machine without broadcast interfaces).
std::vector<NetInterface> InterfaceOf(const std::vector<NetInterface>& via, unsigned index);
