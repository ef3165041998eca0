// SPDX-License-Identifier: GPL-3.0-or-later
// bench/transfer: how fast an acknowledged package goes through the transport and the package
// sender to an emulated appliance and to a responder that does nothing but acknowledge, next to
// the fastest lock-step exchange of the same datagrams this machine manages; pinned to one CPU,
// then unpinned. Prints figures; it checks nothing but that the package arrived intact.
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
#include <linux/magic.h>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

#include "Affinity.h"
#include "ChildProcess.h"
#include "CpuTime.h"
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

// What the transfer is to reach, as a share of the lock-step ceiling.
constexpr double kResponderGoal = 0.90;
constexpr double kApplianceGoal = 0.85;

const char* const kUsage =
    "Usage: transfer [--size-mib N] [--repeat N] [--cpu N] [--emulator PATH] [--dir PATH]\n"
    "Sends an acknowledged package through the transport to kx20-appliance and to a minimal\n"
    "responder, and compares the rates with a lock-step exchange of the same datagrams over\n"
    "plain sockets; all of it pinned to one CPU, then unpinned.\n"
    "\n"
    "  --size-mib N     package size in MiB, 1 to 1024 (default 16)\n"
    "  --repeat N       runs of each measurement; the best is reported (default 3, at most 50)\n"
    "  --cpu N          the CPU of the pinned runs (default: the first this process may use)\n"
    "  --emulator PATH  the kx20-appliance program (default: the one of this build)\n"
    "  --dir PATH       where the package and the emulator's state are written (default:\n"
    "                   /dev/shm when it is in memory, else the temporary folder), so the\n"
    "                   figures are the transfer's and not the disk's\n";

struct Options {
    int sizeMiB = 16;
    int repeat = 3;
    std::optional<int> cpu;
    std::string emulator = KX20_APPLIANCE_PATH;
    std::optional<fs::path> dir;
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

struct TransferRun {
    bool ok = false;
    std::string error;
    double seconds = 0;
    double selfCpu = -1; // CPU time of the sending side and of the answering one; -1 unknown
    double peerCpu = -1;
};

// One acknowledged transfer through CComm and SendPackage, set up as the wizard does once an
// appliance is chosen: requests to the loopback broadcast address, replies only from it, a
// wait hook and an event pump (both empty here: there is no window to paint).
TransferRun SendThroughTransport(const std::string& path, pid_t peer, int limitSeconds)
{
    TransferRun run;
    CComm comm;
    std::vector<std::string> reports;
    comm.SetFailureReporter(
        [&reports](const TransportFailure& failure) { reports.push_back(failure.text); });
    comm.SetDestinations({"127.255.255.255"});
    comm.SetPeerFilter({htonl(INADDR_LOOPBACK)});
    comm.SetWaitHook([] {});
    comm.Open();
    const auto select = BuildSelectRequest(kServerId, 0);
    comm.Broadcast(select.data(), select.size());
    comm.EndExchange();

    PackageJob job{{path, false, kOpSetup}, true, kServerId, 0};
    PackageSenderHooks hooks;
    std::vector<std::string> warnings;
    int progress = 0;
    hooks.warning = [&warnings](const std::string& text) { warnings.push_back(text); };
    hooks.setProgress = [&progress](int p) { progress = p; };
    hooks.pumpEvents = [] {};
    const auto deadline = Clock::now() + std::chrono::seconds(limitSeconds);
    hooks.cancelled = [deadline] { return Clock::now() >= deadline; };

    CpuSplit cpu(peer);
    const auto start = Clock::now();
    const bool sent = SendPackage(comm, job, hooks);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    cpu.End();
    run.selfCpu = cpu.Self();
    run.peerCpu = cpu.Peer();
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
    run = SendThroughTransport(packagePath, appliance.Pid(), limitSeconds);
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
    run = SendThroughTransport(packagePath, responder.Pid(), limitSeconds);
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

// The fastest run, with the CPU time of each side in it.
struct Best {
    double seconds = 0;
    double selfCpu = -1;
    double peerCpu = -1;
    void Take(double s, double self, double peer)
    {
        if (seconds == 0 || s < seconds) {
            seconds = s;
            selfCpu = self;
            peerCpu = peer;
        }
    }
};

// The best of each measurement in one way of running.
struct Figures {
    Best ceiling;
    Best appliance;
    Best responder;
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
};

// The three measurements `repeat` times, interleaved, so that a slower spell of the machine
// falls on all three alike. False, after printing why, when one failed.
bool Measure(const Run& run, const std::string& mode, Figures& best)
{
    for (int r = 1; r <= run.repeat; ++r) {
        const LockStepRun lock = RunLockStep(run.chunks, kExchangeWaitMs);
        if (!lock.ok) {
            std::printf("%s, run %d: lock-step ceiling failed: %s\n", mode.c_str(), r,
                        lock.error.c_str());
            return false;
        }
        const TransferRun sent =
            TransferToAppliance(run.emulator, run.package, run.packagePath,
                                run.work / ("appliance-" + std::to_string(r)), run.limitSeconds);
        if (!sent.ok) {
            std::printf("%s, run %d: transfer failed: %s\n", mode.c_str(), r, sent.error.c_str());
            return false;
        }
        const TransferRun bare = TransferToResponder(run.packagePath, run.limitSeconds);
        if (!bare.ok) {
            std::printf("%s, run %d: transfer to the minimal responder failed: %s\n", mode.c_str(),
                        r, bare.error.c_str());
            return false;
        }
        best.ceiling.Take(lock.seconds, lock.selfCpu, lock.peerCpu);
        best.appliance.Take(sent.seconds, sent.selfCpu, sent.peerCpu);
        best.responder.Take(bare.seconds, bare.selfCpu, bare.peerCpu);
        std::printf("%s, run %d: ceiling %6.1f MB/s | to kx20-appliance %6.1f MB/s, stored "
                    "byte-exact | to minimal responder %6.1f MB/s\n",
                    mode.c_str(), r, MBps(run.size, lock.seconds), MBps(run.size, sent.seconds),
                    MBps(run.size, bare.seconds));
        std::fflush(stdout);
    }
    return true;
}

void PrintRow(const char* what, const Run& run, const Best& b, const Best& ceiling, double goal)
{
    std::printf("  %-24s %7.1f MB/s %6.2f us", what, MBps(run.size, b.seconds),
                MicrosEach(b.seconds, run.chunks));
    if (goal > 0) {
        const double ratio = ceiling.seconds / b.seconds;
        std::printf("   ratio %.2f (goal %.2f: %s)", ratio, goal,
                    ratio >= goal ? "met" : "NOT MET");
    }
    std::printf("\n");
    // Where a chunk's time went: the sending side's CPU, the answering side's, and the rest,
    // when neither ran (waiting for a wake-up on another CPU or for the disk, or other work).
    if (b.selfCpu >= 0 && b.peerCpu >= 0)
        std::printf("  %-24s a chunk: %.2f us sending, %.2f us answering, %.2f us neither\n", "",
                    MicrosEach(b.selfCpu, run.chunks), MicrosEach(b.peerCpu, run.chunks),
                    MicrosEach(b.seconds - b.selfCpu - b.peerCpu, run.chunks));
}

void PrintFigures(const std::string& mode, const Run& run, const Figures& f)
{
    std::printf("%s:\n", mode.c_str());
    PrintRow("lock-step ceiling", run, f.ceiling, f.ceiling, 0);
    PrintRow("to a minimal responder", run, f.responder, f.ceiling, kResponderGoal);
    PrintRow("to kx20-appliance", run, f.appliance, f.ceiling, kApplianceGoal);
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
    // The last resort, should anything still hang: SIGALRM ends the benchmark and, through
    // their parent-death signal, its children.
    alarm(static_cast<unsigned>(60 + 2 * run.repeat * 3 * (run.limitSeconds + 15)));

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

    std::printf("package: %d MiB, %d acknowledged chunks of %zu bytes; best of %d\n",
                options->sizeMiB, run.chunks, kAckedChunkSize, run.repeat);
    std::printf("machine: %ld CPUs online; unpinned runs may use %s, pinned runs CPU %d\n",
                sysconf(_SC_NPROCESSORS_ONLN), all->Text().c_str(), cpu);
    std::printf("files: %s (%s)\n", run.work.c_str(), FileSystemName(run.work).c_str());
    std::printf("ceiling: this process and a forked child, one plain UDP socket each on "
                "127.0.0.1, blocking recv\n");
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
    PrintFigures(pinnedMode, run, pinned);
    PrintFigures("unpinned", run, unpinned);
    return 0;
}
