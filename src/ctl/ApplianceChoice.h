// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which appliance the command line means: a host name (any letter case), an address, an
// identifier, or "new", the one new appliance.

#include <string>
#include <variant>
#include <vector>

#include "ctl/ExitStatus.h"
#include "protocol/ApplianceSearch.h"

class CtlNetwork;

// The index in `found`, or why there is none: no such appliance (status 3), or several
// that the words fit, named in the message (status 2).
std::variant<std::size_t, CtlFailure> ChooseAppliance(const std::vector<FoundAppliance>& found,
                                                      const std::string& words,
                                                      const CtlNetwork& network);

// "nas (id 7, 192.168.1.2 on eth0)", "a new appliance (id 3, ...)"; names in UTF-8, their
// control characters escaped for the terminal.
std::string DescribeAppliance(const FoundAppliance& appliance, const CtlNetwork& network);
