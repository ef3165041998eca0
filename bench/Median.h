// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The median of a benchmark's figures: the middle one, or the mean of the two middle ones of
// an even count; 0 for none.

#include <algorithm>
#include <vector>

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
