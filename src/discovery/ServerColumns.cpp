// SPDX-License-Identifier: GPL-3.0-or-later
#include "discovery/ServerColumns.h"

#include <algorithm>
#include <numeric>

// Adjusts one column so that the widths fill the space, or come as near to fitting as its floor
// allows.
std::vector<int> FitColumnWidths(const std::vector<int>& natural, int flexible, int available)
{
    std::vector<int> widths = natural;
    if (flexible < 0 || flexible >= static_cast<int>(widths.size()))
        return widths;
    int& column = widths[static_cast<std::size_t>(flexible)];
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    // Natural widths 100 and 300 with 240 available exceed it by 160; a flexible second column
    // becomes max(80, 140) = 140.
    if (total <= available)
        column += available - total;
    else
        column = std::max(std::min(column, available / 3), column - (total - available));
    return widths;
}
