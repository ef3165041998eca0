// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps of the wizard's first two pages for one appliance: the search, the choice of the
// appliance, its version, the login and the record it sent.

#include <optional>
#include <string>

#include "ctl/CtlNetwork.h"
#include "ctl/ExitStatus.h"
#include "protocol/LoginBlock.h"
#include "protocol/ServerSettings.h"

struct LoggedIn {
    bool chosen = false; // the appliance was found and chosen (the login may still fail)
    FoundAppliance appliance;
    ServerSettings record{}; // as the appliance sent it (a configured one's admin password emptied)
};

// Logs in to `appliance` with `login` (its newServer flag set here). Configured appliances
// need --user.
std::optional<CtlFailure> LogInTo(CtlNetwork& network, const FoundAppliance& appliance,
                                  const CtlOptions& options, LoginBlock login, bool serviceMode,
                                  ServerSettings& record);

// Searches, chooses the appliance options.appliance names and logs in to it.
std::optional<CtlFailure> Connect(CtlNetwork& network, const CtlOptions& options,
                                  const LoginBlock& login, bool serviceMode, LoggedIn& out);

// Prints a failure on standard error ("kx20ctl: ...") and returns its status.
int Report(const CtlFailure& failure);
