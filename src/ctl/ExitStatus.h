// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// kx20ctl's exit statuses: what a script tests for.
enum ExitStatus : int {
    kExitSuccess = 0,
    kExitApplianceError = 1, // the appliance reported an error (its text on standard error)
    kExitUsage = 2,          // bad usage: options, settings, package file
    kExitNoAnswer = 3,       // no appliance, or no answer from it
    kExitLoginRefused = 4,
    kExitTransferFailed = 5,
};

// A failure with its status and the message for standard error.
struct CtlFailure {
    int status = kExitSuccess;
    std::string message;
    bool timedOut = false; // --timeout ran out (status 3)
};
