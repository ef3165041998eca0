// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Widths for the columns of a list that should show every text whole without scrolling
// sideways whenever that is possible, and every column at least by its title otherwise.

#include <vector>

// `natural`: what each column needs for its title and texts; `least`: what it needs for its
// title alone; `available`: the list's width. When the columns fit, each gets its natural width
// and the width left over goes to column `flexible`. When they do not, that column gives way
// first, down to its title; then every column gives way in proportion to what it has beyond its
// title, down to the title. Only when the titles alone do not fit does the list scroll sideways.
std::vector<int> FitColumnWidths(const std::vector<int>& natural, const std::vector<int>& least,
                                 int flexible, int available);
