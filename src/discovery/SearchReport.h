// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of the server list page about its search: progress, what it found, and when it
// found nothing, what was searched and what to check.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/SearchPlan.h"

// "Searching… 3 found"
QString SearchingText(int found);

// After a search that listed appliances: how many, and where it searched.
QString FoundText(int found, const SearchPlan& plan);

// After a search in which the system dropped `dropped` answers (the reply socket's buffer was
// full): some appliances may be missing, and "Search again" finds them.
QString DroppedAnswersText(std::uint32_t dropped);

// After a search that found nothing: what was searched (each interface with its address and
// broadcast address, or the --broadcast destinations) and the likely causes, with a pointer to
// man kx20-setup. `destinations`: the --broadcast addresses.
QString NothingFoundText(const SearchPlan& plan, const std::vector<std::string>& destinations);

// When the reply port could not be opened (`error`: the errno of its bind, -1 for none given):
// no appliance can answer. For a port held by another program, the command that names it.
QString PortUnavailableText(int error);

// The lines that follow "No detected server." in its message box: why, and where the page
// says more.
QString NothingFoundMessageDetail(const SearchPlan& plan,
                                  const std::vector<std::string>& destinations);
