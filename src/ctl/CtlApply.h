// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The apply sequence of the finish page, for kx20ctl: the package where the operation needs
// one, the settings message, the wait for the result and its text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ctl/CtlOptions.h"
#include "ctl/ExitStatus.h"
#include "protocol/ApplianceSearch.h"
#include "protocol/NetInterfaces.h"
#include "protocol/PackageChoice.h"
#include "protocol/ServerSettings.h"

class CComm;
class Deadline;
class Progress;

struct ApplyJob {
    FoundAppliance appliance;
    std::vector<NetInterface> via; // the appliance's interface (empty: the routes)
    ServerSettings record{};       // what is sent
    int serviceItem = 0;           // the service item (the wizard keeps 0 in setup mode)
    PackageChoice package;         // operations 0, 1 and 4
};

struct ApplyOutcome {
    int status = kExitSuccess;
    std::optional<std::int32_t> code; // the appliance's result, when it came
    std::string message;              // the result's text, or why there was none
    std::optional<bool> packageSent;  // the whole package went out; nothing: none to send
    bool settingsSent = false;        // the settings message went out
    bool timedOut = false;            // --timeout ran out
};

// The package `operation` sends, by the wizard's rule with --package as the file picked:
// --package, else for the setup and the disk service setup.pkg of the current folder in any
// letter case, for the firmware update the patch file `namedPatch` (a settings profile's
// description). Nothing for an operation that sends none.
PackageChoice ChoosePackage(const CtlOptions& options, std::int32_t operation,
                            std::string_view namedPatch = {});

// The package file `path` opens and begins with '#'; otherwise why not (status 2).
std::optional<CtlFailure> CheckPackageFile(const std::string& path);

// Stops where it is once `deadline` has passed, saying what was sent.
ApplyOutcome Apply(CComm& comm, const ApplyJob& job, Progress& progress, const Deadline& deadline);
