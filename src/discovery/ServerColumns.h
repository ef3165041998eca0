// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Widths for the columns of a list that should show every text whole without scrolling
// sideways whenever that is possible.

#include <vector>

// `natural`: what each column needs for its title and texts; `available`: the list's width.
// When the columns fit, each gets its natural width and the width left over goes to column
// `flexible`. When they do not, that column gives way, down to a third of the width (or its
// natural width, when less); the others keep theirs, and the list then scrolls sideways.
std::vector<int> FitColumnWidths(const std::vector<int>& natural, int flexible, int available);
