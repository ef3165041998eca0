// SPDX-License-Identifier: GPL-3.0-or-later
#include "discovery/ServerColumns.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

std::vector<int> FitColumnWidths(const std::vector<int>& natural, const std::vector<int>& least,
                                 int flexible, int available)
{
    std::vector<int> widths = natural;
    if (flexible < 0 || flexible >= static_cast<int>(widths.size()) ||
        least.size() != widths.size())
        return widths;
    std::vector<int> floor(widths.size());
    for (std::size_t c = 0; c < widths.size(); ++c)
        floor[c] = std::min(least[c], natural[c]);
    int& column = widths[static_cast<std::size_t>(flexible)];
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    if (total <= available) {
        column += available - total;
        return widths;
    }
    column = std::max(column - (total - available), floor[static_cast<std::size_t>(flexible)]);

    // Still too wide: each column gives up a share of what it has beyond its title.
    int excess = std::accumulate(widths.begin(), widths.end(), 0) - available;
    int slack = 0;
    for (std::size_t c = 0; c < widths.size(); ++c)
        slack += widths[c] - floor[c];
    if (excess <= 0 || slack <= 0)
        return widths;
    const int give = std::min(excess, slack);
    int given = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const int share =
            static_cast<int>(static_cast<long long>(widths[c] - floor[c]) * give / slack);
        widths[c] -= share;
        given += share;
    }
    // What rounding left over: a pixel from each column that can still give, in turn.
    while (given < give) {
        for (std::size_t c = 0; c < widths.size() && given < give; ++c) {
            if (widths[c] > floor[c]) {
                --widths[c];
                ++given;
            }
        }
    }
    return widths;
}
