// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For tests only: KX20_APPLIANCE_TEST_COMMIT="stop:STEP" or "fail:STEP" acts before STEP of
// every commit that saves a settings record (one that replaces received-<id>.bin). "stop"
// stops the process with SIGSTOP, so that a test can look at the state folder, kill it or
// make the folder read-only before it goes on; "fail" makes the step fail as an input/output
// error would, for the faults a test cannot cause for real (a sync that fails).

#include "StateSet.h"

// The hook the variable asks for; an empty one when it is not set. Throws std::runtime_error
// for a value it does not understand.
CommitHook CommitHookFromEnvironment();
