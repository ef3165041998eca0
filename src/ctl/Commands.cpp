// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/Commands.h"

#include <QString>
#include <cstdio>
#include <iostream>
#include <unistd.h>

#include "ctl/ApplianceChoice.h"
#include "ctl/CtlApply.h"
#include "ctl/CtlChanges.h"
#include "ctl/CtlOutput.h"
#include "ctl/CtlProfile.h"
#include "ctl/Deadline.h"
#include "ctl/LoginSecret.h"
#include "ctl/PageRules.h"
#include "ctl/Progress.h"
#include "ctl/RecordText.h"
#include "ctl/Session.h"
#include "ctl/TerminalText.h"
#include "protocol/PackageSender.h"
#include "settings/DestructiveWork.h"
#include "settings/OperationFields.h"

namespace {

// The settings source and the login, read before anything is sent.
struct Inputs {
    // Loaded once by ReadInputs; the commands then ask it for a profile of their mode and
    // operation.
    CtlProfileSource profile;
    LoginBlock login{};
};

// Fills `in` from the settings source and then the login, stopping at the first failure. A failure
// may leave `in` partly filled, so callers must return without using it.
std::optional<CtlFailure> ReadInputs(const CtlOptions& options, Inputs& in)
{
    std::string error;
    if (!in.profile.Load(options, error))
        return CtlFailure{kExitUsage, error};
    // Exposed passwords only bring a warning; the command goes on.
    if (in.profile.SecretsExposed())
        std::fprintf(stderr,
                     "kx20ctl: warning: %s holds passwords and can be read by others: chmod 600 "
                     "%s\n",
                     options.settingsFile.c_str(), options.settingsFile.c_str());
    const std::optional<LoginBlock> login = ReadLogin(options, CtlCodePage(), error);
    if (!login)
        return CtlFailure{kExitUsage, error};
    in.login = *login;
    return std::nullopt;
}

// Asks before work that cannot be undone, unless --yes; without a terminal to ask on, the
// work is not started.
std::optional<CtlFailure> Confirm(const CtlOptions& options, const ServerSettings& record)
{
    const std::optional<QString> question = DestructiveQuestion(record, CtlCodePage());
    if (!question || options.yes)
        return std::nullopt;
    // The question names texts of the record, which may come from the appliance.
    const std::string text = TerminalLines(question->toStdString());
    if (options.passwordStdin || !isatty(STDIN_FILENO))
        return CtlFailure{kExitUsage, text + "\nNothing was sent: add --yes to start it."};
    std::fprintf(stderr, "%s\nStart it? [y/N] ", text.c_str());
    std::fflush(stderr);
    std::string answer;
    std::getline(std::cin, answer);
    if (answer == "y" || answer == "Y" || answer == "yes")
        return std::nullopt;
    return CtlFailure{kExitUsage, "Nothing was sent."};
}

// What setup and service print with --json, filled in as the command goes: the keys are all
// there from the start, with what is not known (yet) as null.
CtlJson ApplyJsonStart(std::int32_t operation, bool sendsPackage)
{
    return {{"appliance", nullptr},
            {"operation", OperationName(operation)},
            {"changes", nullptr},
            {"sent", false},
            {"result", ResultJson(kExitSuccess, "", std::nullopt)},
            {"packageSent", sendsPackage ? CtlJson(false) : CtlJson(nullptr)},
            {"settingsSent", false},
            {"timedOut", false}};
}

// A failure on standard error and, with --json, in `json` on standard output.
int Fail(const CtlOptions& options, CtlJson& json, const CtlFailure& failure)
{
    Report(failure);
    if (options.json) {
        json["result"] = ResultJson(failure.status, failure.message, std::nullopt);
        json["timedOut"] = failure.timedOut;
        PrintOut(true, "", json);
    }
    return failure.status;
}

// The end of setup and service for one appliance: the changes, or the apply sequence.
int Finish(const CtlOptions& options, CtlNetwork& network, const LoggedIn& session,
           const ApplyJob& job, CtlJson& json)
{
    const std::int32_t operation = job.record.operation;
    const std::vector<FieldChange> changes = CtlChanges(session.record, job.record, CtlCodePage());
    json["changes"] = ChangesJson(changes, operation);
    const std::string who = DescribeAppliance(session.appliance, network);
    if (options.dryRun) {
        json["result"] = ResultJson(kExitSuccess, "nothing sent (--dry-run)", std::nullopt);
        PrintOut(options.json,
                 who + ": " + OperationName(operation) + ", nothing sent (--dry-run)\n" +
                     ChangesText(changes, operation),
                 json);
        return kExitSuccess;
    }
    const ApplyOutcome outcome = Apply(network.Comm(), job, network.Status(), network.Time());
    json["sent"] = true;
    json["result"] = ResultJson(outcome.status, outcome.message, outcome.code);
    json["packageSent"] = outcome.packageSent ? CtlJson(*outcome.packageSent) : CtlJson(nullptr);
    json["settingsSent"] = outcome.settingsSent;
    json["timedOut"] = outcome.timedOut;
    if (outcome.status != kExitSuccess)
        Report({outcome.status, who + ": " + outcome.message});
    PrintOut(options.json,
             outcome.status == kExitSuccess ? who + ": " + outcome.message + "\n" : "", json);
    return outcome.status;
}

// Searches, chooses and logs in, the chosen appliance going into `json`.
std::optional<CtlFailure> ConnectFor(CtlNetwork& network, const CtlOptions& options,
                                     const LoginBlock& login, bool serviceMode, LoggedIn& session,
                                     CtlJson& json)
{
    const std::optional<CtlFailure> failure =
        Connect(network, options, login, serviceMode, session);
    if (session.chosen)
        json["appliance"] = ApplianceJson(session.appliance, network);
    return failure;
}

} // namespace

int RunList(const CtlOptions& options, Progress& progress, const Deadline& deadline)
{
    CtlNetwork network(options, progress, deadline);
    const std::vector<FoundAppliance>& found = network.Search();
    std::vector<std::vector<std::string>> rows;
    CtlJson json = CtlJson::array();
    for (const FoundAppliance& a : found) {
        rows.push_back(ApplianceRow(a, network));
        json.push_back(ApplianceJson(a, network));
    }
    // What answered in time, also when that is nothing: a script reads an empty list.
    if (options.json || !found.empty())
        PrintOut(options.json, TableText(ApplianceHeader(), rows), json);
    if (deadline.Expired())
        return Report(deadline.RanOut("during the search: the list may be incomplete"));
    if (found.empty())
        return Report(network.NothingFound());
    return kExitSuccess;
}

int RunShow(const CtlOptions& options, Progress& progress, const Deadline& deadline)
{
    CtlJson json = {{"appliance", nullptr},
                    {"fields", nullptr},
                    {"result", ResultJson(kExitSuccess, "", std::nullopt)},
                    {"timedOut", false}};
    Inputs in;
    if (const auto failure = ReadInputs(options, in))
        return Fail(options, json, *failure);
    CtlNetwork network(options, progress, deadline);
    LoggedIn session;
    if (const auto failure = ConnectFor(network, options, in.login, true, session, json))
        return Fail(options, json, *failure);
    json["fields"] = RecordJson(session.record, session.appliance.newServer);
    PrintOut(options.json,
             DescribeAppliance(session.appliance, network) + "\n" + RecordTable(session.record),
             json);
    return kExitSuccess;
}

int RunSetup(const CtlOptions& options, Progress& progress, const Deadline& deadline)
{
    if (options.eachNew)
        return RunEachNew(options, progress, deadline);
    CtlJson json = ApplyJsonStart(kOpSetup, true);
    Inputs in;
    if (const auto failure = ReadInputs(options, in))
        return Fail(options, json, *failure);
    std::string error;
    const std::optional<SettingsProfile> profile =
        in.profile.Profile(ProfileMode::Setup, kOpSetup, std::nullopt, error);
    if (!profile)
        return Fail(options, json, {kExitUsage, error});
    ApplyJob job;
    job.package = ChoosePackage(options, kOpSetup);
    if (const auto failure = CheckPackageFile(job.package.path))
        return Fail(options, json, *failure);

    CtlNetwork network(options, progress, deadline);
    LoggedIn session;
    if (const auto failure = ConnectFor(network, options, in.login, false, session, json))
        return Fail(options, json, *failure);
    const RecordToSend toSend =
        SetupRecord(session.record, *profile, session.appliance.newServer, CtlCodePage());
    if (toSend.problem)
        return Fail(options, json,
                    {kExitUsage, TerminalText(toSend.problem->Text().toStdString())});
    job.appliance = session.appliance;
    job.via = network.ViaFor(session.appliance);
    job.record = toSend.record;
    return Finish(options, network, session, job, json);
}

int RunService(const CtlOptions& options, Progress& progress, const Deadline& deadline)
{
    const int operation = ServiceOperation(options.operation);
    CtlJson json = ApplyJsonStart(operation, SendsPackage(operation));
    Inputs in;
    if (const auto failure = ReadInputs(options, in))
        return Fail(options, json, *failure);
    std::string error;
    const std::optional<SettingsProfile> profile =
        in.profile.Profile(ProfileMode::Service, operation, std::nullopt, error);
    if (!profile)
        return Fail(options, json, {kExitUsage, error});
    ApplyJob job;
    job.serviceItem = ServiceItemOf(operation);
    // The firmware update sends the patch file it names; the disk service a package.
    const ProfileValue* named = profile->Find("description");
    job.package =
        ChoosePackage(options, operation, named != nullptr ? std::string_view(named->bytes) : "");
    // The page's own checks first: they need no appliance.
    if (const RecordToSend early =
            ServiceRecord(ServerSettings{}, *profile, operation, job.package.path, CtlCodePage());
        early.problem)
        return Fail(options, json, {kExitUsage, TerminalText(early.problem->Text().toStdString())});
    if (SendsPackage(operation)) {
        if (const auto failure = CheckPackageFile(job.package.path))
            return Fail(options, json, *failure);
    }

    CtlNetwork network(options, progress, deadline);
    LoggedIn session;
    if (const auto failure = ConnectFor(network, options, in.login, true, session, json))
        return Fail(options, json, *failure);
    const RecordToSend toSend =
        ServiceRecord(session.record, *profile, operation, job.package.path, CtlCodePage());
    if (toSend.problem)
        return Fail(options, json,
                    {kExitUsage, TerminalText(toSend.problem->Text().toStdString())});
    if (!options.dryRun) {
        if (const auto failure = Confirm(options, toSend.record))
            return Fail(options, json, *failure);
    }
    job.appliance = session.appliance;
    job.via = network.ViaFor(session.appliance);
    job.record = toSend.record;
    return Finish(options, network, session, job, json);
}
