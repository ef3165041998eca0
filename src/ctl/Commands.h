// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// kx20ctl's commands; each returns the exit status. `deadline` bounds the whole command.

#include "ctl/CtlOptions.h"

class Deadline;
class Progress;

int RunList(const CtlOptions& options, Progress& progress, const Deadline& deadline);
int RunShow(const CtlOptions& options, Progress& progress, const Deadline& deadline);
int RunSetup(const CtlOptions& options, Progress& progress, const Deadline& deadline);
int RunService(const CtlOptions& options, Progress& progress, const Deadline& deadline);
// setup --each-new: every new appliance, one after the other, then found again.
int RunEachNew(const CtlOptions& options, Progress& progress, const Deadline& deadline);
