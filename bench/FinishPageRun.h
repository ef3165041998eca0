// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The transfer as the user runs it: Finish pressed on the wizard's real finish page, with the
// page's own hooks, bar and status line, on Qt's offscreen platform (the widgets paint as on a
// screen), in a forked child process.

#include <filesystem>
#include <sys/types.h>

#include "TransferRun.h"

struct FinishPageJob {
    std::filesystem::path dir; // holds setup.pkg; the child's working and configuration folder
    pid_t peer = -1;           // the emulator, whose CPU time and system calls are counted
    int limitSeconds = 60;
    bool countCalls = false;
};

// The child selects emulated appliance 7 at 127.0.0.1 as a login would, opens a setup sheet of
// the wizard with its requests to 127.255.255.255 (as --broadcast gives them), makes the finish
// page current and presses Finish. The time is from the press to the last painting of the
// status line with the transfer's text, which the page makes once the last chunk is
// acknowledged; the settings message and the result that follow are not counted.
TransferRun SendThroughFinishPage(const FinishPageJob& job);
