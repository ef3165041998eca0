#pragma once

// Widths for the columns of a list that should show every text whole without scrolling
// sideways whenever that is possible.

#include <vector>

// `natural`: what each column needs for its title and texts; `available`: the list's width.
// When the columns fit, each gets its natural width and the width left over goes to column
// `grow`. When they do not, the `yielding` columns give way, in proportion to what they need,
// down to a sixth of the width each (or their natural width, when less); only when that is not
// enough do the columns stay wider than the list, which then scrolls.
std::vector<int> FitColumnWidths(const std::vector<int>& natural, const std::vector<int>& yielding,
                                 int grow, int available);
