// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/Commands.h"

#include <QString>
#include <cstdio>
#include <iostream>
#include <unistd.h>

#include "ctl/ApplianceChoice.h"
#include "ctl/CtlApply.h"
#include "ctl/CtlOutput.h"
#include "ctl/CtlProfile.h"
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
    CtlProfileSource profile;
    LoginBlock login{};
};

std::optional<CtlFailure> ReadInputs(const CtlOptions& options, Inputs& in)
{
    std::string error;
    if (!in.profile.Load(options, error))
        return CtlFailure{kExitUsage, error};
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

CtlJson OutcomeJson(const ApplyOutcome& outcome)
{
    CtlJson json = {{"status", outcome.status}, {"message", outcome.message}};
    json["code"] = outcome.code ? CtlJson(*outcome.code) : CtlJson(nullptr);
    return json;
}

// The end of setup and service for one appliance: the changes, or the apply sequence.
int Finish(const CtlOptions& options, CtlNetwork& network, const LoggedIn& session,
           const ApplyJob& job)
{
    const std::vector<FieldChange> changes =
        RecordChanges(session.record, job.record, CtlCodePage());
    CtlJson json = {{"appliance", ApplianceJson(session.appliance, network)},
                    {"operation", OperationName(job.record.operation)},
                    {"changes", ChangesJson(changes)}};
    const std::string who = DescribeAppliance(session.appliance, network);
    if (options.dryRun) {
        json["sent"] = false;
        PrintOut(options.json,
                 who + ": " + OperationName(job.record.operation) + ", nothing sent (--dry-run)\n" +
                     ChangesText(changes),
                 json);
        return kExitSuccess;
    }
    const ApplyOutcome outcome = Apply(network.Comm(), job, network.Status());
    json["sent"] = true;
    json["result"] = OutcomeJson(outcome);
    if (outcome.status != kExitSuccess)
        Report({outcome.status, who + ": " + outcome.message});
    PrintOut(options.json,
             outcome.status == kExitSuccess ? who + ": " + outcome.message + "\n" : "", json);
    return outcome.status;
}

} // namespace

int RunList(const CtlOptions& options, Progress& progress)
{
    CtlNetwork network(options, progress);
    const std::vector<FoundAppliance>& found = network.Search();
    if (found.empty())
        return Report(network.NothingFound());
    std::vector<std::vector<std::string>> rows;
    CtlJson json = CtlJson::array();
    for (const FoundAppliance& a : found) {
        rows.push_back(ApplianceRow(a, network));
        json.push_back(ApplianceJson(a, network));
    }
    PrintOut(options.json, TableText(ApplianceHeader(), rows), json);
    return kExitSuccess;
}

int RunShow(const CtlOptions& options, Progress& progress)
{
    Inputs in;
    if (const auto failure = ReadInputs(options, in))
        return Report(*failure);
    CtlNetwork network(options, progress);
    LoggedIn session;
    if (const auto failure = Connect(network, options, in.login, true, session))
        return Report(*failure);
    const CtlJson json = {{"appliance", ApplianceJson(session.appliance, network)},
                          {"fields", RecordJson(session.record)}};
    PrintOut(options.json,
             DescribeAppliance(session.appliance, network) + "\n" + RecordTable(session.record),
             json);
    return kExitSuccess;
}

int RunSetup(const CtlOptions& options, Progress& progress)
{
    if (options.eachNew)
        return RunEachNew(options, progress);
    Inputs in;
    if (const auto failure = ReadInputs(options, in))
        return Report(*failure);
    std::string error;
    const std::optional<SettingsProfile> profile =
        in.profile.Profile(ProfileMode::Setup, kOpSetup, std::nullopt, error);
    if (!profile)
        return Report({kExitUsage, error});
    ApplyJob job;
    job.package = ChoosePackage(options, kOpSetup);
    if (const auto failure = CheckPackageFile(job.package.path))
        return Report(*failure);

    CtlNetwork network(options, progress);
    LoggedIn session;
    if (const auto failure = Connect(network, options, in.login, false, session))
        return Report(*failure);
    const RecordToSend toSend =
        SetupRecord(session.record, *profile, session.appliance.newServer, CtlCodePage());
    if (toSend.problem)
        return Report({kExitUsage, TerminalText(toSend.problem->Text().toStdString())});
    job.appliance = session.appliance;
    job.via = network.ViaFor(session.appliance);
    job.record = toSend.record;
    return Finish(options, network, session, job);
}

int RunService(const CtlOptions& options, Progress& progress)
{
    const int operation = ServiceOperation(options.operation);
    Inputs in;
    if (const auto failure = ReadInputs(options, in))
        return Report(*failure);
    std::string error;
    const std::optional<SettingsProfile> profile =
        in.profile.Profile(ProfileMode::Service, operation, std::nullopt, error);
    if (!profile)
        return Report({kExitUsage, error});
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
        return Report({kExitUsage, TerminalText(early.problem->Text().toStdString())});
    if (SendsPackage(operation)) {
        if (const auto failure = CheckPackageFile(job.package.path))
            return Report(*failure);
    }

    CtlNetwork network(options, progress);
    LoggedIn session;
    if (const auto failure = Connect(network, options, in.login, true, session))
        return Report(*failure);
    const RecordToSend toSend =
        ServiceRecord(session.record, *profile, operation, job.package.path, CtlCodePage());
    if (toSend.problem)
        return Report({kExitUsage, TerminalText(toSend.problem->Text().toStdString())});
    if (!options.dryRun) {
        if (const auto failure = Confirm(options, toSend.record))
            return Report(*failure);
    }
    job.appliance = session.appliance;
    job.via = network.ViaFor(session.appliance);
    job.record = toSend.record;
    return Finish(options, network, session, job);
}
