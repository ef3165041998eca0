// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// `kx20ctl list` as a user runs it in a terminal: a child process whose standard error is a
// pseudo-terminal, so it draws its progress ("Searching… 812 found") in place; each redraw
// is timed as it arrives. Standard output, the table, goes to a file.

#include <filesystem>
#include <string>

struct CtlSearchRun {
    bool ok = false;
    std::string error;
    int listed = 0;       // rows of the table
    double lastRowMs = 0; // from "Searching for appliances…" to the progress's final count
    std::string terminal; // all it wrote on standard error, progress redraws included
};

// Runs `program` list (no options) in `dir`, killed after `limitSeconds`.
CtlSearchRun RunCtlList(const std::string& program, const std::filesystem::path& dir,
                        int limitSeconds);
