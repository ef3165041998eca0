// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// kx20ctl's commands; each returns the exit status.

#include "ctl/CtlOptions.h"

class Progress;

int RunList(const CtlOptions& options, Progress& progress);
int RunShow(const CtlOptions& options, Progress& progress);
int RunSetup(const CtlOptions& options, Progress& progress);
int RunService(const CtlOptions& options, Progress& progress);
// setup --each-new: every new appliance, one after the other, then found again.
int RunEachNew(const CtlOptions& options, Progress& progress);
