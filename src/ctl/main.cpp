// SPDX-License-Identifier: GPL-3.0-or-later
// kx20ctl: finds KX20 appliances on the LAN, shows them and sets them up or services them
// from scripts and terminals, on the wizard's protocol library and rules.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "ctl/Commands.h"
#include "ctl/CtlOptions.h"
#include "ctl/Deadline.h"
#include "ctl/ExitStatus.h"
#include "ctl/Progress.h"
#include "ctl/RecordText.h"
#include "settings/CodePage.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const CtlOptions options = ParseCtlOptions(args);
    if (!options.error.empty()) {
        // One line, as other command-line tools say it; the help is one option away.
        std::fprintf(stderr, "kx20ctl: %s\nTry 'kx20ctl --help'.\n", options.error.c_str());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(CtlUsageText().c_str(), stdout);
        return kExitSuccess;
    }
    if (options.version) {
        std::printf("kx20ctl %s\n", KX20_VERSION);
        return kExitSuccess;
    }
    SetCtlCodePage(CodePageForVariant(CtlVariant(options)));
    Progress progress(isatty(STDERR_FILENO) == 1);
    const Deadline deadline(options.timeout);
    switch (options.command) {
    case CtlCommand::List:
        return RunList(options, progress, deadline);
    case CtlCommand::Show:
        return RunShow(options, progress, deadline);
    case CtlCommand::Setup:
        return RunSetup(options, progress, deadline);
    case CtlCommand::Service:
        return RunService(options, progress, deadline);
    case CtlCommand::None:
        break;
    }
    return kExitUsage;
}
