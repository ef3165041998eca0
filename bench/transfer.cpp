// bench/transfer: how fast an acknowledged package goes through the transport and the package
// sender to an emulated appliance, next to the fastest lock-step exchange of the same datagrams
// this machine manages. Prints figures; it checks nothing but that the package arrived intact.
//
// It runs in a network namespace of its own (loopback only), so port 7789 is free and no
// datagram can reach the machine's interfaces; without one it refuses to run.

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "ChildProcess.h"
#include "LockStep.h"
#include "protocol/CComm.h"
#include "protocol/Messages.h"
#include "protocol/PackageSender.h"
#include "support/NetNamespace.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::int32_t kServerId = 7;
constexpr int kExchangeWaitMs = 1000; // the ceiling's bound on one acknowledgement

const char* const kUsage =
    "Usage: transfer [--size-mib N] [--repeat N] [--emulator PATH]\n"
    "Sends an acknowledged package through the transport to kx20-appliance and compares the\n"
    "rate with a lock-step exchange of the same datagrams over plain sockets.\n"
    "\n"
    "  --size-mib N     package size in MiB, 1 to 1024 (default 16)\n"
    "  --repeat N       runs of each measurement; the best is reported (default 3, at most 50)\n"
    "  --emulator PATH  the kx20-appliance program (default: the one of this build)\n";

struct Options {
    int sizeMiB = 16;
    int repeat = 3;
    std::string emulator = KX20_APPLIANCE_PATH;
};

bool ParseCount(const char* text, int min, int max, int& out)
{
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && out >= min && out <= max;
}

// Nothing on a mistake, which is then printed.
std::optional<Options> ParseOptions(int argc, char** argv, bool& help)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            help = true;
            return o;
        }
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool good = value != nullptr;
        if (arg == "--size-mib")
            good = good && ParseCount(value, 1, 1024, o.sizeMiB);
        else if (arg == "--repeat")
            good = good && ParseCount(value, 1, 50, o.repeat);
        else if (arg == "--emulator")
            good = good && (o.emulator = value, !o.emulator.empty());
        else {
            std::fprintf(stderr, "transfer: unknown option %s\n%s", arg.c_str(), kUsage);
            return std::nullopt;
        }
        if (!good) {
            std::fprintf(stderr, "transfer: %s needs a valid value\n%s", arg.c_str(), kUsage);
            return std::nullopt;
        }
        ++i;
    }
    return o;
}

// '#' and then a pattern that tells the positions apart, so a misplaced chunk shows.
std::vector<std::uint8_t> PackageBytes(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 1021) & 0xFF);
    bytes[0] = '#';
    return bytes;
}

std::string CpuList()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return "unknown";
    std::string list;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &set))
            continue;
        if (!list.empty())
            list += ',';
        list += std::to_string(cpu);
    }
    return std::to_string(CPU_COUNT(&set)) + " (" + list + ")";
}

// One emulated appliance, id 7 on 127.0.0.1, which acknowledges chunks. No trace: its cost
// per datagram would be counted against the transport.
class Appliance {
public:
    Appliance(std::string program, fs::path dir) : m_program(std::move(program)), m_dir(dir) {}

    bool Start(int exitAfterSeconds, std::string& error)
    {
        fs::create_directories(m_dir);
        std::ofstream(m_dir / "config.json")
            << R"({"appliances": [{"serverId": )" << kServerId
            << R"(, "address": "127.0.0.1", "versionText": "SetupVersion-1"}]})";
        const std::vector<std::string> args = {m_program,
                                               "--config",
                                               (m_dir / "config.json").string(),
                                               "--state",
                                               StateDir().string(),
                                               "--strict",
                                               "--exit-after-seconds",
                                               std::to_string(exitAfterSeconds)};
        if (!m_child.Spawn(args, Out(), Err())) {
            error = "cannot start " + m_program;
            return false;
        }
        for (int i = 0; i < 500; ++i) {
            if (ReadWholeFile(Out()).find("ready") != std::string::npos)
                return true;
            if (!m_child.Running())
                break;
            usleep(10 * 1000);
        }
        error = m_program + " did not get ready: " + ReadWholeFile(Err());
        m_child.Stop(SIGKILL, 1000);
        return false;
    }

    // Ends it as a user would; its exit status (0: no protocol violation seen).
    int Stop() { return m_child.Stop(SIGTERM, 5000); }

    // The first package it stored complete, or nothing.
    std::optional<std::string> StoredPackage() const
    {
        const fs::path stored = StateDir() / ("pkg-" + std::to_string(kServerId) + "-1.bin");
        std::error_code ec;
        if (!fs::is_regular_file(stored, ec))
            return std::nullopt;
        return ReadWholeFile(stored);
    }
    std::string Errors() const { return ReadWholeFile(Err()); }

private:
    fs::path StateDir() const { return m_dir / "state"; }
    fs::path Out() const { return m_dir / "stdout.txt"; }
    fs::path Err() const { return m_dir / "stderr.txt"; }

    std::string m_program;
    fs::path m_dir;
    ChildProcess m_child;
};

struct TransferRun {
    bool ok = false;
    std::string error;
    double seconds = 0;
};

// One acknowledged transfer through CComm and SendPackage, set up as the wizard does once an
// appliance is chosen: requests to the loopback broadcast address, replies only from it, a
// wait hook and an event pump (both empty here: there is no window to paint).
TransferRun SendThroughTransport(const std::string& path, int limitSeconds)
{
    TransferRun run;
    CComm comm;
    std::vector<std::string> reports;
    comm.SetReporter([&reports](const std::string& text) { reports.push_back(text); });
    comm.SetDestinations({"127.255.255.255"});
    comm.SetPeerFilter({htonl(INADDR_LOOPBACK)});
    comm.SetWaitHook([] {});
    comm.Open();
    const auto select = BuildSelectRequest(kServerId, 0);
    comm.Broadcast(select.data(), select.size());
    comm.EndExchange();

    PackageJob job{path, false, true, kServerId, 0};
    PackageSenderHooks hooks;
    std::vector<std::string> warnings;
    int progress = 0;
    hooks.warning = [&warnings](const std::string& text) { warnings.push_back(text); };
    hooks.setProgress = [&progress](int p) { progress = p; };
    hooks.pumpEvents = [] {};
    const auto deadline = Clock::now() + std::chrono::seconds(limitSeconds);
    hooks.cancelled = [deadline] { return Clock::now() >= deadline; };

    const auto start = Clock::now();
    const bool sent = SendPackage(comm, job, hooks);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    comm.Close();

    if (!sent)
        run.error = Clock::now() >= deadline
                        ? "stopped after " + std::to_string(limitSeconds) + " s"
                        : "not sent";
    for (const std::string& w : warnings)
        run.error += "; warning: " + w;
    for (const std::string& r : reports)
        run.error += "; transport: " + r;
    run.ok = run.error.empty();
    return run;
}

// The transfer to a fresh emulated appliance, which must store the package byte for byte and
// see no protocol violation.
TransferRun TransferToAppliance(const std::string& program,
                                const std::vector<std::uint8_t>& package,
                                const std::string& packagePath, const fs::path& dir,
                                int limitSeconds)
{
    TransferRun run;
    Appliance appliance(program, dir);
    if (!appliance.Start(limitSeconds + 10, run.error))
        return run;
    run = SendThroughTransport(packagePath, limitSeconds);
    const int status = appliance.Stop();
    const std::optional<std::string> stored = appliance.StoredPackage();
    if (run.ok && status != 0)
        run.error = "kx20-appliance ended with status " + std::to_string(status) + ": " +
                    appliance.Errors();
    else if (run.ok && (!stored || stored->size() != package.size() ||
                        std::memcmp(stored->data(), package.data(), package.size()) != 0))
        run.error = "the stored package differs from the one sent";
    run.ok = run.error.empty();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return run;
}

// The same transfer to a responder that does nothing but acknowledge: what remains above the
// ceiling is the transport's and the package sender's own work.
TransferRun TransferToResponder(const std::string& packagePath, int limitSeconds)
{
    TransferRun run;
    AckResponder responder;
    if (!responder.Start("0.0.0.0", CComm::kAppliancePort, CComm::kReplyPort, 5000,
                         static_cast<unsigned>(limitSeconds + 10), run.error))
        return run;
    run = SendThroughTransport(packagePath, limitSeconds);
    responder.Stop();
    return run;
}

double MBps(std::size_t bytes, double seconds)
{
    return seconds > 0 ? static_cast<double>(bytes) / seconds / 1e6 : 0;
}

double MicrosEach(double seconds, int count)
{
    return seconds * 1e6 / count;
}

struct Best {
    double seconds = 0;
    void Take(double s)
    {
        if (seconds == 0 || s < seconds)
            seconds = s;
    }
};

} // namespace

int main(int argc, char** argv)
{
    bool help = false;
    const std::optional<Options> options = ParseOptions(argc, argv, help);
    if (!options)
        return 2;
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // First, while single-threaded: every socket from here on is on a loopback of our own.
    if (const std::string why = EnterPrivateNetwork(); !why.empty()) {
        std::fprintf(stderr, "transfer: no private network namespace (%s); not running\n",
                     why.c_str());
        return 2;
    }
    if (access(options->emulator.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "transfer: %s is not an executable (--emulator PATH)\n",
                     options->emulator.c_str());
        return 2;
    }
    // The acknowledgement waits keep their real length.
    if (std::getenv("KX20_TEST_TIME_SCALE") != nullptr) {
        unsetenv("KX20_TEST_TIME_SCALE");
        std::printf("note: KX20_TEST_TIME_SCALE ignored\n");
    }

    const int sizeMiB = options->sizeMiB;
    const std::size_t size = static_cast<std::size_t>(sizeMiB) << 20;
    const int chunks = static_cast<int>((size + kChunkPayloadSize - 1) / kChunkPayloadSize);
    // Generous bounds: loopback takes microseconds per chunk; these are in seconds per MiB.
    const int transferLimitSeconds = 20 + 4 * sizeMiB;
    // The last resort, should anything still hang: SIGALRM ends the benchmark and, through
    // their parent-death signal, its children.
    alarm(static_cast<unsigned>(60 + options->repeat * 3 * (transferLimitSeconds + 15)));

    std::string pattern = (fs::temp_directory_path() / "kx20-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("transfer: mkdtemp");
        return 2;
    }
    const fs::path work = pattern;
    const std::vector<std::uint8_t> package = PackageBytes(size);
    const std::string packagePath = (work / "setup.pkg").string();
    std::ofstream(packagePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(package.data()),
               static_cast<std::streamsize>(package.size()));

    std::printf("package: %d MiB, %d acknowledged chunks of %zu bytes; best of %d\n", sizeMiB,
                chunks, kAckedChunkSize, options->repeat);
    std::printf("machine: %ld CPUs online; this run may use %s\n", sysconf(_SC_NPROCESSORS_ONLN),
                CpuList().c_str());
    std::printf("ceiling: this process and a forked child, one plain UDP socket each on "
                "127.0.0.1, blocking recv\n");
    std::printf("MB/s: 10^6 package bytes per second (1024 per chunk or exchange)\n\n");
    std::fflush(stdout);

    Best ceiling, transfer, transportOnly;
    bool failed = false;
    for (int r = 1; r <= options->repeat; ++r) {
        const LockStepRun lock = RunLockStep(chunks, kExchangeWaitMs);
        if (!lock.ok) {
            std::printf("run %d: lock-step ceiling failed: %s\n", r, lock.error.c_str());
            failed = true;
            break;
        }
        const TransferRun sent =
            TransferToAppliance(options->emulator, package, packagePath,
                                work / ("appliance-" + std::to_string(r)), transferLimitSeconds);
        if (!sent.ok) {
            std::printf("run %d: transfer failed: %s\n", r, sent.error.c_str());
            failed = true;
            break;
        }
        const TransferRun bare = TransferToResponder(packagePath, transferLimitSeconds);
        if (!bare.ok) {
            std::printf("run %d: transfer to the minimal responder failed: %s\n", r,
                        bare.error.c_str());
            failed = true;
            break;
        }
        ceiling.Take(lock.seconds);
        transfer.Take(sent.seconds);
        transportOnly.Take(bare.seconds);
        std::printf("run %d: ceiling %7.1f MB/s | to kx20-appliance %7.1f MB/s, stored "
                    "byte-exact | to minimal responder %7.1f MB/s\n",
                    r, MBps(size, lock.seconds), MBps(size, sent.seconds),
                    MBps(size, bare.seconds));
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    if (failed)
        return 1;

    const double ratio = ceiling.seconds / transfer.seconds;
    std::printf("\n");
    std::printf("transfer, transport to kx20-appliance: %7.1f MB/s  %6.2f us per chunk\n",
                MBps(size, transfer.seconds), MicrosEach(transfer.seconds, chunks));
    std::printf("lock-step ceiling, plain sockets:       %7.1f MB/s  %6.2f us per exchange\n",
                MBps(size, ceiling.seconds), MicrosEach(ceiling.seconds, chunks));
    std::printf("ratio transfer / ceiling:               %7.2f  (goal 0.80: %s)\n", ratio,
                ratio >= 0.8 ? "met" : "not met");
    std::printf("transport to a minimal responder:       %7.1f MB/s  %6.2f us per chunk, "
                "ratio %.2f\n",
                MBps(size, transportOnly.seconds), MicrosEach(transportOnly.seconds, chunks),
                ceiling.seconds / transportOnly.seconds);
    return 0;
}
