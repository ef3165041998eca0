// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs kx20ctl as a child process of a test: its arguments, text on its standard input, its
// outputs and exit status, bounded in time (killed after the limit). The child inherits the
// test's private network namespace.

#include <string>
#include <vector>

struct CtlRun {
    int status = -1; // exit status; -1 when it was killed or could not run
    std::string out;
    std::string err;
};

// `env`: NAME=VALUE entries added to the test's environment.
CtlRun RunCtl(const std::vector<std::string>& args, const std::string& input = {},
              const std::vector<std::string>& env = {}, int timeoutMs = 30000);
