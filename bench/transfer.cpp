// SPDX-License-Identifier: GPL-3.0-or-later
// bench/transfer: how fast an acknowledged package goes to an emulated appliance when the user
// presses Finish on the wizard's finish page, through the transport and the package sender
// alone, and to a responder that does nothing but acknowledge, next to the lock-step ceiling:
// the fastest exchange of the same datagrams over sockets set up as the transport's and the
// emulator's. Pinned to one CPU, then unpinned; medians. Prints figures; it checks nothing but
// that the package arrived intact (and that no figure exceeds the ceiling).
//
// It runs in a network namespace of its own (loopback only), so ports 7788 and 7789 are free
// and no datagram can reach the machine's interfaces; without one it refuses to run.

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <linux/magic.h>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

#include "Affinity.h"
#include "ChildProcess.h"
#include "LockStep.h"
#include "Median.h"
#include "Options.h"
#include "SpanMeter.h"
#include "TransferRun.h"
#include "protocol/CComm.h"
#include "protocol/Messages.h"
#include "protocol/PackageSender.h"
#include "support/NetNamespace.h"
#include "support/SelectAppliance.h"
#ifdef KX20_BENCH_FINISH_PAGE
#include "FinishPageRun.h"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::int32_t kServerId = 7;
constexpr int kExchangeWaitMs = 1000; // the ceiling's bound on one acknowledgement
// Where the wizard's requests go in every measurement, as `kx20-setup --broadcast` sends them.
constexpr const char* kDestination = "127.255.255.255";
// A transfer faster than this share of the ceiling shows that the ceiling is not one.
constexpr double kAboveCeiling = 1.02;

const char* const kUsage =
    "Usage: transfer [--size-mib N] [--repeat N] [--cpu N] [--emulator PATH] [--dir PATH]\n"
    "Sends an acknowledged package to kx20-appliance by pressing Finish on the wizard's finish\n"
    "page (offscreen), through the transport alone, and to a minimal responder, and compares\n"
    "the rates with a lock-step exchange of the same datagrams over sockets set up as the\n"
    "transport's and the emulator's; all of it pinned to one CPU, then unpinned.\n"
    "\n"
    "  --size-mib N     package size in MiB, 1 to 1024 (default 16)\n"
    "  --repeat N       timed runs of each measurement, after one that counts system calls;\n"
    "                   the median is reported (default 7, at most 51)\n"
    "  --cpu N          the CPU of the pinned runs (default: the first this process may use)\n"
    "  --emulator PATH  the kx20-appliance program (default: the one of this build)\n"
    "  --dir PATH       where the package and the emulator's state are written (default:\n"
    "                   /dev/shm when it is in memory, else the temporary folder), so the\n"
    "                   figures are the transfer's and not the disk's\n"
    "Exit status: 0; 1 when a run failed; 2 for a usage error; 3 when a median came out above\n"
    "the ceiling, which is then a fault of the benchmark.\n";

struct Options {
    int sizeMiB = 16;
    int repeat = 7;
    std::optional<int> cpu;
    std::string emulator = KX20_APPLIANCE_PATH;
    std::optional<fs::path> dir;
};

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
            good = good && ParseCount(value, 1, 51, o.repeat);
        else if (arg == "--cpu")
            good = good && ParseCount(value, 0, CPU_SETSIZE - 1, o.cpu.emplace());
        else if (arg == "--emulator")
            good = good && (o.emulator = value, !o.emulator.empty());
        else if (arg == "--dir")
            good = good && (o.dir = value, !o.dir->empty());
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

// "tmpfs", "ext4", ... for the file system `path` is on; as a number for others.
std::string FileSystemName(const fs::path& path)
{
    struct statfs info {};
    if (statfs(path.c_str(), &info) != 0)
        return "unknown file system";
    switch (static_cast<unsigned long>(info.f_type)) {
    case TMPFS_MAGIC:
        return "tmpfs";
    case EXT4_SUPER_MAGIC: // also ext2 and ext3
        return "ext4";
    case BTRFS_SUPER_MAGIC:
        return "btrfs";
    case XFS_SUPER_MAGIC:
        return "xfs";
    case OVERLAYFS_SUPER_MAGIC:
        return "overlay";
    default: {
        char text[40];
        std::snprintf(text, sizeof text, "file system 0x%lx",
                      static_cast<unsigned long>(info.f_type));
        return text;
    }
    }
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
        return m_child.SpawnReady(args, Out(), Err(), 5000, error);
    }

    // Ends it as a user would; its exit status (0: no protocol violation seen).
    int Stop() { return m_child.Stop(SIGTERM, 5000); }
    pid_t Pid() const { return m_child.Pid(); }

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

// One acknowledged transfer through CComm and SendPackage, set up as the finish page sets them
// up once an appliance is chosen: requests to the loopback broadcast address, replies only
// from the appliance, a wait hook and an event pump (both empty here: no window, no page).
TransferRun SendThroughTransport(const std::string& path, pid_t peer, int limitSeconds,
                                 bool countCalls)
{
    TransferRun run;
    CComm comm;
    std::vector<std::string> reports;
    comm.SetFailureReporter(
        [&reports](const TransportFailure& failure) { reports.push_back(failure.text); });
    comm.SetDestinations({kDestination});
    comm.SetPeerFilter({htonl(INADDR_LOOPBACK)});
    comm.SetWaitHook([] {});
    SelectAppliance(comm, kServerId);

    PackageJob job{{path, false, kOpSetup}, true, kServerId, 0};
    PackageSenderHooks hooks;
    std::vector<std::string> warnings;
    int progress = 0;
    hooks.warning = [&warnings](const std::string& text) { warnings.push_back(text); };
    hooks.setProgress = [&progress](int p) { progress = p; };
    hooks.pumpEvents = [] {};
    const auto deadline = Clock::now() + std::chrono::seconds(limitSeconds);
    hooks.cancelled = [deadline] { return Clock::now() >= deadline; };

    bool sent = false;
    {
        SpanMeter span("transport", peer, countCalls);
        sent = SendPackage(comm, job, hooks);
        span.End(run);
    }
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

// How a transfer to the emulator is sent: through the transport alone, or by the finish page.
enum class Sender { Transport, FinishPage };

// The transfer to a fresh emulated appliance, which must store the package byte for byte and
// see no protocol violation.
TransferRun TransferToAppliance(Sender sender, const std::string& program,
                                const std::vector<std::uint8_t>& package,
                                const std::string& packagePath, const fs::path& dir,
                                int limitSeconds, bool countCalls)
{
    TransferRun run;
    Appliance appliance(program, dir);
    if (!appliance.Start(limitSeconds + 10, run.error))
        return run;
    if (sender == Sender::Transport) {
        run = SendThroughTransport(packagePath, appliance.Pid(), limitSeconds, countCalls);
    } else {
#ifdef KX20_BENCH_FINISH_PAGE
        run = SendThroughFinishPage(
            {fs::path(packagePath).parent_path(), appliance.Pid(), limitSeconds, countCalls});
#else
        run.error = "this build has no finish page";
#endif
    }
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
TransferRun TransferToResponder(const std::string& packagePath, int limitSeconds, bool countCalls)
{
    TransferRun run;
    AckResponder responder;
    if (!responder.Start("0.0.0.0", CComm::kAppliancePort, CComm::kReplyPort, 5000,
                         static_cast<unsigned>(limitSeconds + 10), run.error))
        return run;
    run = SendThroughTransport(packagePath, responder.Pid(), limitSeconds, countCalls);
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

// The measurements, in the order each round runs them.
enum Path { kCeiling, kResponder, kAppliance, kFinishPage, kPaths };

struct PathInfo {
    const char* name;
    const char* shortName; // in the line of each run
    double goal;           // the pinned median's least share of the ceiling; 0: none
};
constexpr PathInfo kPathInfo[kPaths] = {
    {"lock-step ceiling", "ceiling", 0},
    {"to a minimal responder", "responder", 0.90},
    {"to kx20-appliance", "kx20-appliance", 0.85},
    {"finish page, kx20-appliance", "finish page", 0.90},
};

// Every timed run of each measurement in one way of running, the ratio of each to the ceiling
// of its own round, and the system calls of the untimed first round.
struct Figures {
    std::vector<TransferRun> runs[kPaths];
    std::vector<double> ratios[kPaths];
    TransferRun counted[kPaths];
};

struct Run {
    std::size_t size;
    int chunks;
    int repeat;
    int limitSeconds;
    std::string emulator;
    std::vector<std::uint8_t> package;
    std::string packagePath;
    fs::path work;
    bool finishPage;
};

TransferRun MeasureOne(const Run& run, Path path, int round, bool count)
{
    switch (path) {
    case kCeiling:
        return RunLockStep(run.chunks, kDestination, kExchangeWaitMs, count);
    case kResponder:
        return TransferToResponder(run.packagePath, run.limitSeconds, count);
    case kAppliance:
    case kFinishPage:
        return TransferToAppliance(path == kAppliance ? Sender::Transport : Sender::FinishPage,
                                   run.emulator, run.package, run.packagePath,
                                   run.work / ("appliance-" + std::to_string(round)),
                                   run.limitSeconds, count);
    default:
        return {};
    }
}

// Round 0 counts system calls and is not timed; rounds 1 to `repeat` are. Within a round the
// measurements follow each other, so that a slower spell of the machine falls on all alike.
// False, after printing why, when one failed.
bool Measure(const Run& run, const std::string& mode, Figures& figures)
{
    const int paths = run.finishPage ? kPaths : kFinishPage;
    for (int round = 0; round <= run.repeat; ++round) {
        TransferRun results[kPaths];
        for (int p = 0; p < paths; ++p) {
            results[p] = MeasureOne(run, static_cast<Path>(p), round, round == 0);
            if (!results[p].ok) {
                std::printf("%s, round %d: %s failed: %s\n", mode.c_str(), round, kPathInfo[p].name,
                            results[p].error.c_str());
                return false;
            }
        }
        if (round == 0) {
            std::copy(std::begin(results), std::end(results), std::begin(figures.counted));
            continue;
        }
        std::printf("%s, run %d: %s %6.2f us", mode.c_str(), round, kPathInfo[kCeiling].shortName,
                    MicrosEach(results[kCeiling].seconds, run.chunks));
        for (int p = kResponder; p < paths; ++p) {
            const double ratio = results[kCeiling].seconds / results[p].seconds;
            figures.runs[p].push_back(results[p]);
            figures.ratios[p].push_back(ratio);
            std::printf(" | %s %6.2f us %.2f%s", kPathInfo[p].shortName,
                        MicrosEach(results[p].seconds, run.chunks), ratio,
                        ratio > kAboveCeiling ? " (above the ceiling)" : "");
        }
        figures.runs[kCeiling].push_back(results[kCeiling]);
        std::printf("\n");
        std::fflush(stdout);
    }
    return true;
}

// The run of the median time (the lower middle one of an even count).
const TransferRun& MedianRun(const std::vector<TransferRun>& runs)
{
    std::vector<const TransferRun*> sorted;
    for (const TransferRun& r : runs)
        sorted.push_back(&r);
    std::sort(sorted.begin(), sorted.end(),
              [](const TransferRun* a, const TransferRun* b) { return a->seconds < b->seconds; });
    return *sorted[(sorted.size() - 1) / 2];
}

std::string CallsEach(std::optional<std::uint64_t> calls, int chunks)
{
    if (!calls)
        return "?";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(*calls) / chunks);
    return text;
}

// Prints the medians; false when a ratio came out above the ceiling.
bool PrintFigures(const std::string& mode, const Run& run, const Figures& f, bool pinned)
{
    bool honest = true;
    std::printf("%s, median of %d:\n", mode.c_str(), run.repeat);
    const int paths = run.finishPage ? kPaths : kFinishPage;
    for (int p = 0; p < paths; ++p) {
        const TransferRun& m = MedianRun(f.runs[p]);
        std::printf("  %-29s %7.1f MB/s %6.2f us", kPathInfo[p].name, MBps(run.size, m.seconds),
                    MicrosEach(m.seconds, run.chunks));
        if (p != kCeiling) {
            const auto [low, high] = std::minmax_element(f.ratios[p].begin(), f.ratios[p].end());
            const double ratio = Median(f.ratios[p]);
            std::printf("   ratio %.2f (%.2f-%.2f)", ratio, *low, *high);
            if (ratio > kAboveCeiling) {
                honest = false;
                std::printf(": ABOVE THE CEILING, a fault of the benchmark, not a result");
            } else if (pinned && kPathInfo[p].goal > 0) {
                std::printf(", goal %.2f: %s", kPathInfo[p].goal,
                            ratio >= kPathInfo[p].goal ? "met" : "NOT MET");
            }
        }
        std::printf("\n");
        // Where a chunk's time went: the sending side's CPU, the answering side's, and the
        // rest, when neither ran (a wake-up on another CPU, the disk, or other work); then the
        // system calls of each side, counted in the untimed round.
        if (m.selfCpu >= 0 && m.peerCpu >= 0)
            std::printf("  %-29s a chunk: %.2f us sending, %.2f us answering, %.2f us neither;"
                        " %s + %s system calls\n",
                        "", MicrosEach(m.selfCpu, run.chunks), MicrosEach(m.peerCpu, run.chunks),
                        MicrosEach(m.seconds - m.selfCpu - m.peerCpu, run.chunks),
                        CallsEach(f.counted[p].selfCalls, run.chunks).c_str(),
                        CallsEach(f.counted[p].peerCalls, run.chunks).c_str());
        if (m.paintings >= 0)
            std::printf("  %-29s the status line painted %d times with the transfer\n", "",
                        m.paintings);
    }
    return honest;
}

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
    const std::optional<Affinity> all = Affinity::Current();
    const int cpu = options->cpu.value_or(all ? all->First() : -1);
    const std::optional<Affinity> one = all ? all->Only(cpu) : std::nullopt;
    if (!one) {
        std::fprintf(stderr, "transfer: CPU %d is not one this process may use\n", cpu);
        return 2;
    }
    // The acknowledgement waits keep their real length.
    if (std::getenv("KX20_TEST_TIME_SCALE") != nullptr) {
        unsetenv("KX20_TEST_TIME_SCALE");
        std::printf("note: KX20_TEST_TIME_SCALE ignored\n");
    }

    Run run;
    run.size = static_cast<std::size_t>(options->sizeMiB) << 20;
    run.chunks = static_cast<int>((run.size + kChunkPayloadSize - 1) / kChunkPayloadSize);
    run.repeat = options->repeat;
    // Generous bounds: loopback takes microseconds per chunk; these are in seconds per MiB.
    run.limitSeconds = 20 + 4 * options->sizeMiB;
    run.emulator = options->emulator;
#ifdef KX20_BENCH_FINISH_PAGE
    run.finishPage = true;
#else
    run.finishPage = false;
#endif
    // The last resort, should anything still hang: SIGALRM ends the benchmark and, through
    // their parent-death signal, its children.
    alarm(static_cast<unsigned>(60 + 2 * (run.repeat + 1) * kPaths * (run.limitSeconds + 15)));

    const fs::path parent = options->dir.value_or(
        FileSystemName("/dev/shm") == "tmpfs" ? fs::path("/dev/shm") : fs::temp_directory_path());
    std::string pattern = (parent / "kx20-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("transfer: mkdtemp");
        return 2;
    }
    run.work = pattern;
    run.package = PackageBytes(run.size);
    run.packagePath = (run.work / "setup.pkg").string();
    std::ofstream(run.packagePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(run.package.data()),
               static_cast<std::streamsize>(run.package.size()));

    std::printf("package: %d MiB, %d acknowledged chunks of %zu bytes; median of %d runs, after "
                "one that counts system calls\n",
                options->sizeMiB, run.chunks, kAckedChunkSize, run.repeat);
    std::printf("machine: %ld CPUs online; unpinned runs may use %s, pinned runs CPU %d\n",
                sysconf(_SC_NPROCESSORS_ONLN), all->Text().c_str(), cpu);
    std::printf("files: %s (%s)\n", run.work.c_str(), FileSystemName(run.work).c_str());
    std::printf("ceiling: this process and a forked child, over sockets set up as the "
                "transport's and the emulator's:\n"
                "  send on a socket connected to %s:7788, recv on one bound to port 7789;\n"
                "  the child: recvfrom on port 7788, send from 127.0.0.1 connected to the sender\n",
                kDestination);
    std::printf("finish page: %s\n",
                run.finishPage ? "Finish pressed on the wizard's page (Qt offscreen) in a forked "
                                 "child,\n  timed to the last painting of the transfer's status "
                                 "line"
                               : "not in this build");
    std::printf("ratio: the ceiling's time over the transfer's, in the same round; above %.2f "
                "it is a fault of the benchmark\n",
                kAboveCeiling);
    std::printf("MB/s: 10^6 package bytes per second (1024 per chunk or exchange)\n\n");
    std::fflush(stdout);

    const std::string pinnedMode = "pinned to CPU " + std::to_string(cpu);
    Figures pinned;
    Figures unpinned;
    // Children inherit the set: the emulator and the responders run where the transfer runs.
    bool ok = one->Apply() && Measure(run, pinnedMode, pinned);
    if (!all->Apply()) {
        std::printf("cannot run on %s again\n", all->Text().c_str());
        ok = false;
    }
    ok = ok && Measure(run, "unpinned", unpinned);
    std::error_code ec;
    fs::remove_all(run.work, ec);
    if (!ok)
        return 1;

    std::printf("\n");
    const bool pinnedHonest = PrintFigures(pinnedMode, run, pinned, true);
    const bool unpinnedHonest = PrintFigures("unpinned", run, unpinned, false);
    return pinnedHonest && unpinnedHonest ? 0 : 3;
}
