// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/Session.h"

#include <cstdio>
#include <variant>

#include "ctl/ApplianceChoice.h"
#include "ctl/Deadline.h"
#include "ctl/Progress.h"
#include "protocol/LoginExchange.h"

namespace {

// The wizard's string 4.
constexpr const char* kLoginFailedText =
    "Authentication Error !! Please check your username and password.";

} // namespace

// Returns the status so that a caller can print the failure and pass on its exit status in one
// statement.
int Report(const CtlFailure& failure)
{
    std::fprintf(stderr, "kx20ctl: %s\n", failure.message.c_str());
    return failure.status;
}

std::optional<CtlFailure> LogInTo(CtlNetwork& network, const FoundAppliance& appliance,
                                  const CtlOptions& options, LoginBlock login, bool serviceMode,
                                  ServerSettings& record)
{
    const std::string who = DescribeAppliance(appliance, network);
    if (const char* refusal = VersionRefusal(appliance.version, serviceMode))
        return CtlFailure{kExitApplianceError, who + ": " + refusal};
    if (!appliance.newServer && !options.user)
        return CtlFailure{kExitUsage, who + " is configured: log in with --user NAME and a "
                                            "password (--password-file, --password-stdin or "
                                            "--password-env)"};
    login.newServer = appliance.newServer ? 1 : 0;
    network.Status().Note("Logging in to " + who + "…");
    const LoginOutcome outcome =
        LogIn(network.Comm(), appliance, network.ViaFor(appliance), login, record);
    if (outcome == LoginOutcome::NoRecord && network.Time().Expired())
        return network.Time().RanOut("during the login to " + who + ": nothing was sent");
    switch (outcome) {
    case LoginOutcome::NoRecord:
        return CtlFailure{kExitNoAnswer, who + ": No data receive (no settings came in answer "
                                               "to the login)"};
    case LoginOutcome::Refused:
        return CtlFailure{kExitLoginRefused, who + ": " + kLoginFailedText};
    case LoginOutcome::Accepted:
        break;
    }
    return std::nullopt;
}

std::optional<CtlFailure> Connect(CtlNetwork& network, const CtlOptions& options,
                                  const LoginBlock& login, bool serviceMode, LoggedIn& out)
{
    const std::vector<FoundAppliance>& found = network.Search();
    if (network.Time().Expired())
        return network.SearchRanOut();
    if (found.empty())
        return network.NothingFound();
    const auto choice = ChooseAppliance(found, options.appliance, network);
    if (const CtlFailure* failure = std::get_if<CtlFailure>(&choice))
        return *failure;
    out.appliance = found[std::get<std::size_t>(choice)];
    out.chosen = true;
    return LogInTo(network, out.appliance, options, login, serviceMode, out.record);
}
