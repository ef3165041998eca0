// SPDX-License-Identifier: GPL-3.0-or-later
// setup --each-new: every new appliance of one search set up in turn (package chunks name no
// appliance, so two transfers on one network must never overlap), then each found again
// under the host name it was given.
#include <algorithm>
#include <cstdio>

#include "ctl/ApplianceChoice.h"
#include "ctl/Commands.h"
#include "ctl/CtlApply.h"
#include "ctl/CtlOutput.h"
#include "ctl/CtlProfile.h"
#include "ctl/Deadline.h"
#include "ctl/LoginSecret.h"
#include "ctl/PageRules.h"
#include "ctl/Progress.h"
#include "ctl/RecordText.h"
#include "ctl/Session.h"
#include "ctl/TerminalText.h"
#include "protocol/NetInterfaces.h"

namespace {

// Searches after the setups: a setup may keep an appliance busy for a while.
constexpr int kVerifySearches = 3;

struct Row {
    int number = 0;
    FoundAppliance appliance;
    std::string interfaceName;
    std::string newName; // the host name sent, UTF-8
    int status = kExitSuccess;
    std::string message;
    std::optional<std::int32_t> code;
    bool sent = false;
    std::optional<bool> packageSent;
    bool settingsSent = false;
    bool timedOut = false;
    bool foundAgain = false;
    std::vector<FieldChange> changes;
};

void SetUp(const CtlOptions& options, const CtlProfileSource& source, const PackageChoice& package,
           CtlNetwork& network, Row& row)
{
    const std::string who = DescribeAppliance(row.appliance, network);
    const auto fail = [&row, &who](const CtlFailure& failure) {
        row.status = failure.status;
        row.message = failure.message;
        row.timedOut = failure.timedOut;
        Report({failure.status, who + ": " + failure.message});
    };
    if (network.Time().Expired())
        return fail(network.Time().RanOut("before its turn: nothing was sent"));
    std::string error;
    const std::optional<SettingsProfile> profile =
        source.Profile(ProfileMode::Setup, kOpSetup, row.number, error);
    if (!profile)
        return fail({kExitUsage, error});
    ServerSettings login{};
    if (const auto failure = LogInTo(network, row.appliance, options, LoginBlock{}, false, login)) {
        row.status = failure->status;
        row.message = failure->message;
        row.timedOut = failure->timedOut;
        Report(*failure);
        return;
    }
    const RecordToSend toSend = SetupRecord(login, *profile, true, CtlCodePage());
    if (toSend.problem)
        return fail({kExitUsage, TerminalText(toSend.problem->Text().toStdString())});
    row.newName = ToUtf8(FieldText(toSend.record.hostName));
    row.changes = RecordChanges(login, toSend.record, CtlCodePage());
    if (options.dryRun) {
        row.message = "nothing sent (--dry-run)";
        return;
    }
    ApplyJob job;
    job.appliance = row.appliance;
    job.via = network.ViaFor(row.appliance);
    job.record = toSend.record;
    job.package = package;
    const ApplyOutcome outcome = Apply(network.Comm(), job, network.Status(), network.Time());
    row.sent = true;
    row.packageSent = outcome.packageSent;
    row.settingsSent = outcome.settingsSent;
    row.timedOut = outcome.timedOut;
    row.code = outcome.code;
    row.status = outcome.status;
    row.message = outcome.message;
    if (outcome.status != kExitSuccess)
        Report({outcome.status, who + ": " + outcome.message});
    else
        network.Status().Note(who + ": " + outcome.message);
}

// Finds each appliance set up again, under its new host name.
void FindAgain(CtlNetwork& network, std::vector<Row>& rows)
{
    const auto pending = [&rows] {
        return std::any_of(rows.begin(), rows.end(), [](const Row& r) {
            return r.sent && r.status == kExitSuccess && !r.foundAgain;
        });
    };
    for (int search = 0; search < kVerifySearches && pending() && !network.Time().Expired();
         ++search) {
        for (const FoundAppliance& a : network.Search()) {
            for (Row& row : rows) {
                if (row.appliance.serverId == a.serverId && !a.newServer &&
                    ToUtf8(a.hostName) == row.newName)
                    row.foundAgain = true;
            }
        }
    }
    for (Row& row : rows) {
        if (row.sent && row.status == kExitSuccess && !row.foundAgain) {
            row.status = kExitNoAnswer;
            row.message = "set up, but not found again as " + TerminalText(row.newName);
            if (network.Time().Expired()) {
                row.message += ": " + network.Time().RanOut("while searching for it").message;
                row.timedOut = true;
            }
            Report({row.status, DescribeAppliance(row.appliance, network) + ": " + row.message});
        }
    }
}

std::string Summary(const std::vector<Row>& rows, bool dryRun)
{
    std::vector<std::vector<std::string>> table;
    for (const Row& r : rows) {
        table.push_back({std::to_string(r.number), std::to_string(r.appliance.serverId),
                         DottedAddress(r.appliance.sender),
                         r.interfaceName.empty() ? "-" : r.interfaceName,
                         r.newName.empty() ? "-" : r.newName,
                         r.status == kExitSuccess ? (dryRun ? "dry run" : "ok")
                                                  : "failed (" + std::to_string(r.status) + ")",
                         r.foundAgain ? "yes" : "no", r.message});
    }
    std::string text = TableText(
        {"N", "ID", "ADDRESS", "INTERFACE", "HOST NAME", "RESULT", "FOUND AGAIN", "MESSAGE"},
        table);
    if (dryRun) {
        for (const Row& r : rows) {
            if (r.status == kExitSuccess)
                text += "\n" + std::to_string(r.number) + ": " + TerminalText(r.newName) + "\n" +
                        ChangesText(r.changes, kOpSetup);
        }
    }
    return text;
}

CtlJson SummaryJson(const std::vector<Row>& rows, const CtlNetwork* network,
                    const CtlFailure& failure)
{
    CtlJson list = CtlJson::array();
    int succeeded = 0;
    bool timedOut = failure.timedOut;
    for (const Row& r : rows) {
        succeeded += r.status == kExitSuccess ? 1 : 0;
        timedOut = timedOut || r.timedOut;
        CtlJson item = {{"number", r.number},
                        {"appliance", ApplianceJson(r.appliance, *network)},
                        {"hostName", r.newName.empty() ? CtlJson(nullptr) : CtlJson(r.newName)},
                        {"status", r.status},
                        {"message", r.message},
                        {"sent", r.sent},
                        {"foundAgain", r.foundAgain},
                        {"changes", ChangesJson(r.changes, kOpSetup)}};
        item["code"] = r.code ? CtlJson(*r.code) : CtlJson(nullptr);
        item["packageSent"] = r.packageSent ? CtlJson(*r.packageSent) : CtlJson(false);
        item["settingsSent"] = r.settingsSent;
        item["timedOut"] = r.timedOut;
        list.push_back(std::move(item));
    }
    return {{"appliances", list},
            {"succeeded", succeeded},
            {"failed", static_cast<int>(rows.size()) - succeeded},
            {"result", ResultJson(failure.status, failure.message, std::nullopt)},
            {"timedOut", timedOut}};
}

// A failure before any appliance's turn: on standard error, and with --json an empty summary.
int Stop(const CtlOptions& options, const CtlFailure& failure)
{
    Report(failure);
    if (options.json)
        PrintOut(true, "", SummaryJson({}, nullptr, failure));
    return failure.status;
}

} // namespace

int RunEachNew(const CtlOptions& options, Progress& progress, const Deadline& deadline)
{
    CtlProfileSource source;
    std::string error;
    if (!source.Load(options, error))
        return Stop(options, {kExitUsage, error});
    // What is wrong for every appliance is found before anything is sent.
    if (!source.Profile(ProfileMode::Setup, kOpSetup, 1, error))
        return Stop(options, {kExitUsage, error});
    const PackageChoice package = ChoosePackage(options, kOpSetup);
    if (const auto failure = CheckPackageFile(package.path))
        return Stop(options, *failure);

    CtlNetwork network(options, progress, deadline);
    const std::vector<FoundAppliance> found = network.Search();
    if (deadline.Expired())
        return Stop(options, network.SearchRanOut());
    std::vector<Row> rows;
    for (const FoundAppliance& a : found) {
        if (!a.newServer)
            continue;
        Row row;
        row.number = static_cast<int>(rows.size()) + 1;
        row.appliance = a;
        row.interfaceName = network.InterfaceOf(a);
        rows.push_back(std::move(row));
    }
    if (rows.empty())
        return Stop(options, found.empty()
                                 ? network.NothingFound()
                                 : CtlFailure{kExitNoAnswer, "no new appliance answered"});
    progress.Note(std::to_string(rows.size()) +
                  " new appliance(s) to set up, one after the other.");
    for (Row& row : rows)
        SetUp(options, source, package, network, row);
    if (!options.dryRun)
        FindAgain(network, rows);
    // The exit status is that of the first appliance that failed.
    CtlFailure outcome;
    for (const Row& row : rows) {
        if (row.status != kExitSuccess) {
            outcome.status = row.status;
            break;
        }
    }
    PrintOut(options.json, Summary(rows, options.dryRun), SummaryJson(rows, &network, outcome));
    return outcome.status;
}
