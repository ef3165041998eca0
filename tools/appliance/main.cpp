// SPDX-License-Identifier: GPL-3.0-or-later
// kx20-appliance: emulated KX20 appliances for tests and demonstrations.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Config.h"
#include "Dispatcher.h"
#include "Options.h"
#include "Server.h"
#include "Store.h"
#include "TestHook.h"
#include "Trace.h"

namespace {

// Runs the emulator from the command line: options and configuration are read, a state folder is
// chosen, and a server answers until a signal or the deadline stops it. The signal handler and the
// server's loop share only this flag. The exit status is 0 for a normal end, 1 for violations in
// strict mode and 2 when the options, the setup or an exception stop the program.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int)
{
    g_stop = 1;
}

// Routes SIGINT and SIGTERM to the stop flag. Other calls are restarted after the handler;
// the server's wait, a receive with a time-out, is not, so the signal ends it.
void CatchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// A fresh folder under the temporary directory, made only by us, so it is ours to remove.
std::filesystem::path MakeTemporaryFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kx20-appliance-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so on success the string holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary state folder in " + pattern);
    return pattern;
}

int Fail(const std::string& why)
{
    std::fprintf(stderr, "kx20-appliance: %s\n", why.c_str());
    return 2;
}

int Serve(const Options& options, const Config& config, const Store& store)
{
    Trace trace;
    std::string why;
    if (options.tracePath && !trace.Open(*options.tracePath, why))
        return Fail("cannot use the trace file " + *options.tracePath + ": " + why);
    std::vector<std::unique_ptr<Appliance>> appliances;
    for (const ApplianceConfig& a : config.appliances)
        appliances.push_back(std::make_unique<Appliance>(a, store, trace.IsOpen()));
    Dispatcher dispatcher(std::move(appliances), trace.IsOpen());
    Server server(options.server, dispatcher, trace);
    std::string error;
    if (!server.Open(error))
        return Fail(error);
    if (server.ReceiveBufferCapped())
        std::fprintf(stderr,
                     "kx20-appliance: the kernel capped the receive buffer at %d bytes "
                     "(net.core.rmem_max; 8 MiB asked for): back-to-back chunks may be lost\n",
                     server.ReceiveBufferBytes() / 2);

    CatchStopSignals();
    std::printf("kx20-appliance: ready: %zu appliance(s) on %s:%u, answers to port %u, "
                "receive buffer %d bytes, state %s\n",
                dispatcher.Count(), options.server.bindAddress.c_str(), options.server.port,
                options.server.replyPort, server.ReceiveBufferBytes() / 2, store.Dir().c_str());
    std::fflush(stdout);

    const auto deadline =
        options.exitAfterSeconds
            ? std::chrono::steady_clock::now() + std::chrono::seconds(*options.exitAfterSeconds)
            : std::chrono::steady_clock::time_point::max();
    server.Run(g_stop, deadline);

    if (server.PendingReplies() > 0)
        std::fprintf(stderr, "kx20-appliance: %zu delayed replies not sent\n",
                     server.PendingReplies());
    std::printf("sent: %llu\n", static_cast<unsigned long long>(server.Sent()));
    std::printf("violations: %d\n", server.Violations());
    std::fflush(stdout);
    return options.strict && server.Violations() > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<Options> options =
        ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "kx20-appliance: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options->version) {
        std::printf("kx20-appliance %s\n", KX20_VERSION);
        return 0;
    }
    try {
        const Config config = LoadConfig(options->configPath);
        CommitHook hook = CommitHookFromEnvironment();
        const bool temporary = !options->stateDir;
        const std::filesystem::path dir =
            temporary ? MakeTemporaryFolder() : std::filesystem::path(*options->stateDir);
        Store store(dir);
        store.SetCommitHook(std::move(hook));
        const int status = Serve(*options, config, store);
        if (temporary) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
        return status;
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
