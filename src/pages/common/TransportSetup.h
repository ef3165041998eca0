// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The part of a page's transport that the command line and the chosen appliance decide:
// where requests go (--broadcast), which interfaces they leave by, and failures shown as a
// plain message box that says what happened and what to do.

#include <functional>
#include <vector>

#include "protocol/CComm.h"
#include "protocol/SearchPlan.h"

// Destinations from the command line, requests out of `via` (empty: the system's routes
// choose), and the message box for failures (warning icon, the wizard's caption). `observer`,
// when given, learns of each failure before its message is shown.
void ConfigureTransport(CComm& comm, std::vector<NetInterface> via,
                        std::function<void(const TransportFailure&)> observer = {});

// What a discovery searches now: the interfaces as the kernel lists them at this moment,
// limited by --interface, or left to the routes by --broadcast.
SearchPlan PlanSearchForApp();

// The interfaces requests to the chosen appliance leave by: its own, or none (the routes).
std::vector<NetInterface> ChosenApplianceInterfaces();
