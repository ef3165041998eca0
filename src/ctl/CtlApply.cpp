// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/CtlApply.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "ctl/Deadline.h"
#include "ctl/Progress.h"
#include "protocol/CComm.h"
#include "protocol/PackageSender.h"
#include "protocol/ResultText.h"
#include "protocol/SettingsExchange.h"

namespace {

// The wizard's IDS_COMPLETE without its blanks.
constexpr const char* kCompleteText = "Complete !!!";

} // namespace

PackageChoice ChoosePackage(const CtlOptions& options, std::int32_t operation,
                            std::string_view namedPatch)
{
    if (!SendsPackage(operation))
        return {};
    PackageChoice named;
    if (!options.packageFile.empty())
        named = {options.packageFile, true, operation};
    return {PackagePathFor(named, operation, namedPatch), named.picked, operation};
}

// Opens the file and reads a single byte, to refuse a wrong path before any login. It judges only
// the first character, not the rest of the content.
std::optional<CtlFailure> CheckPackageFile(const std::string& path)
{
    // Non-blocking: a named pipe without a writer must not hold the check.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return CtlFailure{kExitUsage, "cannot open the package file " + path + ": " +
                                          std::strerror(errno) + " (--package FILE names it)"};
    char first = 0;
    // An empty file gives 0 and a directory gives -1, so both fail the test below along with a
    // wrong first byte.
    const ssize_t n = read(fd, &first, 1);
    // Closed before the test, so that neither return leaves the descriptor open.
    close(fd);
    if (n != 1 || first != '#')
        return CtlFailure{kExitUsage, path + " is no package file: a package begins with '#'"};
    return std::nullopt;
}

ApplyOutcome Apply(CComm& comm, const ApplyJob& job, Progress& progress, const Deadline& deadline)
{
    using Clock = std::chrono::steady_clock;
    const std::int32_t operation = job.record.operation;
    ApplyOutcome outcome;
    const auto ranOut = [&outcome, &deadline](const std::string& what) {
        const CtlFailure failure = deadline.RanOut(what);
        outcome.status = failure.status;
        outcome.message = failure.message;
        outcome.timedOut = true;
        return outcome;
    };
    if (deadline.Expired())
        return ranOut("before anything was sent");
    comm.SetInterfaces(job.via);
    // Replies count only from the chosen appliance or, for a setup, its new LAN address.
    comm.SetPeerFilter(ResultPeers(job.appliance.sender, job.record));

    if (SendsPackage(operation)) {
        outcome.packageSent = false;
        PackageJob package;
        package.package = job.package; // named before: no file dialog
        package.acked = job.appliance.version != 0;
        package.serverId = job.appliance.serverId;
        package.serverTag = job.appliance.replyCount;
        std::string warning;
        std::int64_t bytesSent = 0;
        std::int64_t bytesTotal = 0;
        PackageSenderHooks hooks;
        hooks.warning = [&warning](const std::string& text) { warning = text; };
        hooks.sentBytes = [&](std::int64_t sent, std::int64_t total) {
            bytesSent = sent;
            bytesTotal = total;
            progress.Bar("Sending the package",
                         total > 0 ? static_cast<int>(100 * sent / total) : 100);
        };
        hooks.cancelled = [&deadline] { return deadline.Expired(); };
        const bool sent = SendPackage(comm, package, hooks);
        progress.EndBar();
        if (!sent && deadline.Expired()) {
            comm.ClearPeerFilter();
            return ranOut("while the package was sent (" + std::to_string(bytesSent) + " of " +
                          std::to_string(bytesTotal) +
                          " bytes): the settings were not sent, nothing was applied");
        }
        if (!sent) {
            comm.ClearPeerFilter();
            outcome.status = kExitTransferFailed;
            outcome.message = warning.empty() ? "the package was not sent" : warning;
            return outcome;
        }
        outcome.packageSent = true;
        progress.Note("The package was sent.");
        if (deadline.Expired()) {
            comm.ClearPeerFilter();
            return ranOut("after the package was sent: the settings were not sent, nothing "
                          "was applied");
        }
    }

    SendSettingsMessage(comm, job.appliance.serverId, job.appliance.replyCount, job.record);
    outcome.settingsSent = true;
    const auto start = Clock::now();
    const std::string task = "Waiting for the appliance to apply the settings…";
    progress.Waiting(task, std::chrono::seconds(0));
    ResultWaitHooks hooks;
    hooks.waited = [&] {
        progress.Waiting(task,
                         std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start));
    };
    hooks.stopped = [&deadline] { return deadline.Expired(); };
    const ResultOutcome result = WaitForResult(comm, operation, hooks);
    comm.EndExchange();
    comm.ClearPeerFilter();
    progress.EndBar();
    if (result.end == ResultEnd::Stopped)
        return ranOut("while waiting for the result: the settings were sent and no result "
                      "came, the appliance may still apply them");
    if (result.end != ResultEnd::Code) {
        outcome.status = kExitNoAnswer;
        outcome.message = kTransmissionFailText;
        return outcome;
    }
    const ResultMessage message =
        ResultMessageFor(operation, job.serviceItem, result.code, kCompleteText);
    outcome.status = message.icon == ResultIcon::Information ? kExitSuccess : kExitApplianceError;
    outcome.code = result.code;
    outcome.message = message.text;
    return outcome;
}
