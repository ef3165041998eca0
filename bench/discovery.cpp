// SPDX-License-Identifier: GPL-3.0-or-later
// bench/discovery: how many of 10, 1,000 and 10,000 appliances answering one discovery at once
// the wizard's server list page and `kx20ctl list` list, how long the last row takes, and the
// wizard's memory with 10,000 rows. The appliances are one kx20-appliance process on loopback;
// the page is the real one, offscreen, in this process; kx20ctl runs as a child process with
// its progress on a terminal. Pinned to one CPU, then unpinned. Prints figures; it checks
// nothing but that each part ran.
//
// It runs in a network namespace of its own (loopback only), so port 7789 is free and no
// datagram can reach the machine's interfaces; without one it refuses to run.

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "Affinity.h"
#include "CpuTime.h"
#include "CtlSearch.h"
#include "EmulatedFleet.h"
#include "Median.h"
#include "MemoryUse.h"
#include "NetAdmin.h"
#include "Options.h"
#include "WizardSearch.h"
#include "platform/Services.h"
#include "support/NetNamespace.h"
#include "support/UdpCounters.h"

namespace {

namespace fs = std::filesystem;

const int kSizes[] = {10, 1000, 10000};
// A search ends 5 s after the last answer and at the latest after 60 s.
constexpr int kSearchLimitSeconds = 70;
// What 10,000 rows may add to the wizard's heap.
constexpr double kMemoryGoalMiB = 20;

const char* const kUsage =
    "Usage: discovery [--repeat N] [--cpu N] [--capped] [--emulator PATH] [--ctl PATH]\n"
    "Lets 10, 1000 and 10000 emulated appliances answer one discovery at once, and prints how\n"
    "many of them the wizard's server list page and kx20ctl list list, the time from the\n"
    "request to the last row, and the wizard's memory with 10000 rows; pinned to one CPU, then\n"
    "unpinned. A search waits the protocol's 5 s after its last answer (but one of 10000,\n"
    "which ends with the 10000th): about 2.5 minutes with 3 runs.\n"
    "\n"
    "  --repeat N       runs of each measurement; the medians are reported (default 3, at most\n"
    "                   20)\n"
    "  --cpu N          the CPU of the pinned runs (default: the first this process may use)\n"
    "  --capped         run as an ordinary user's programs do, whose receive buffers the system\n"
    "                   caps at net.core.rmem_max (without it, as root in the namespace, the\n"
    "                   programs may pass the cap)\n"
    "  --emulator PATH  the kx20-appliance program (default: the one of this build)\n"
    "  --ctl PATH       the kx20ctl program (default: the one of this build)\n";

struct Options {
    int repeat = 3;
    std::optional<int> cpu;
    bool capped = false;
    std::string emulator = KX20_APPLIANCE_PATH;
    std::string ctl = KX20CTL_PATH;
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
        if (arg == "--capped") {
            o.capped = true;
            continue;
        }
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool good = value != nullptr;
        if (arg == "--repeat")
            good = good && ParseCount(value, 1, 20, o.repeat);
        else if (arg == "--cpu")
            good = good && ParseCount(value, 0, CPU_SETSIZE - 1, o.cpu.emplace());
        else if (arg == "--emulator")
            good = good && (o.emulator = value, !o.emulator.empty());
        else if (arg == "--ctl")
            good = good && (o.ctl = value, !o.ctl.empty());
        else {
            std::fprintf(stderr, "discovery: unknown option %s\n%s", arg.c_str(), kUsage);
            return std::nullopt;
        }
        if (!good) {
            std::fprintf(stderr, "discovery: %s needs a valid value\n%s", arg.c_str(), kUsage);
            return std::nullopt;
        }
        ++i;
    }
    return o;
}

// One program's runs at one size.
struct Runs {
    std::vector<double> sent, listed, dropped, lastRowMs;
    std::vector<double> cpuMs;     // the program's CPU time to the last row, where known
    std::vector<double> peerCpuMs; // the emulator's CPU time for the burst, where known
    int told = 0;                  // runs whose output said answers were dropped
    int lost = 0;                  // runs in which the system dropped answers
    void Take(long s, int l, long d, double ms, bool said, double cpu, double peerCpu)
    {
        sent.push_back(static_cast<double>(s));
        listed.push_back(l);
        dropped.push_back(static_cast<double>(d));
        lastRowMs.push_back(ms);
        told += said ? 1 : 0;
        lost += d > 0 ? 1 : 0;
        if (cpu >= 0)
            cpuMs.push_back(cpu);
        if (peerCpu >= 0)
            peerCpuMs.push_back(peerCpu);
    }
};

struct SizeFigures {
    int size = 0;
    Runs wizard;
    Runs ctl;
};

struct Bench {
    Options options;
    fs::path work;
    WizardSearch* wizard = nullptr;
    MemoryUse empty;                 // after a search that found nothing
    std::vector<MemoryUse> withRows; // above `empty`, with 10,000 rows
};

bool SaysDropped(const std::string& text)
{
    return text.find("dropped") != std::string::npos;
}

// One search of the page and one of kx20ctl against a fresh emulator each. False, after
// printing why, when one failed.
bool MeasureSize(Bench& bench, const std::string& mode, SizeFigures& figures)
{
    const int size = figures.size;
    EmulatedFleet fleet(bench.options.emulator, bench.work / ("fleet-" + std::to_string(size)),
                        size);
    for (int r = 1; r <= bench.options.repeat; ++r) {
        std::string error;
        if (!fleet.Start(kSearchLimitSeconds + 10, error)) {
            std::printf("%s, %d appliances, run %d: %s\n", mode.c_str(), size, r, error.c_str());
            return false;
        }
        const auto before = UdpCounters::Now();
        const WizardSearchRun page = bench.wizard->Search(fleet.Pid(), size);
        const auto after = UdpCounters::Now();
        if (page.ok && size == EmulatedFleet::kMostAppliances && page.listed == size)
            bench.withRows.push_back(MemoryUse::Now() - bench.empty);
        bench.wizard->Back();
        const std::optional<long> pageSent = fleet.Stop(error);
        if (!page.ok || !pageSent) {
            std::printf("%s, %d appliances, run %d: the wizard's search failed: %s\n", mode.c_str(),
                        size, r, page.ok ? error.c_str() : page.error.c_str());
            return false;
        }
        const long pageDropped = before && after ? (*after - *before).dropped : -1;

        if (!fleet.Start(kSearchLimitSeconds + 10, error)) {
            std::printf("%s, %d appliances, run %d: %s\n", mode.c_str(), size, r, error.c_str());
            return false;
        }
        const auto ctlBefore = UdpCounters::Now();
        CpuSplit ctlPeer(fleet.Pid());
        const CtlSearchRun ctl =
            RunCtlList(bench.options.ctl, bench.work, kSearchLimitSeconds + 20);
        ctlPeer.End();
        const auto ctlAfter = UdpCounters::Now();
        const std::optional<long> ctlSent = fleet.Stop(error);
        if (!ctl.ok || !ctlSent) {
            std::printf("%s, %d appliances, run %d: kx20ctl list failed: %s\n", mode.c_str(), size,
                        r, ctl.ok ? error.c_str() : ctl.error.c_str());
            return false;
        }
        const long ctlDropped = ctlBefore && ctlAfter ? (*ctlAfter - *ctlBefore).dropped : -1;

        const bool pageSaid = SaysDropped(page.status.toStdString());
        const bool ctlSaid = SaysDropped(ctl.terminal);
        figures.wizard.Take(*pageSent, page.listed, pageDropped, page.lastRowMs, pageSaid,
                            page.cpuMs, page.peerCpuMs);
        figures.ctl.Take(*ctlSent, ctl.listed, ctlDropped, ctl.lastRowMs, ctlSaid, -1,
                         ctlPeer.Peer() >= 0 ? ctlPeer.Peer() * 1e3 : -1);
        std::printf("%s, %5d appliances, run %d: kx20-setup %5d listed of %5ld, last row %7.1f "
                    "ms, %ld dropped%s | kx20ctl %5d listed of %5ld, last row %7.1f ms, %ld "
                    "dropped%s\n",
                    mode.c_str(), size, r, page.listed, *pageSent, page.lastRowMs, pageDropped,
                    pageSaid ? " (said so)" : "", ctl.listed, *ctlSent, ctl.lastRowMs, ctlDropped,
                    ctlSaid ? " (said so)" : "");
        std::fflush(stdout);
    }
    return true;
}

// A median in milliseconds, or a dash when none is known.
std::string MsText(const std::vector<double>& values)
{
    if (values.empty())
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", Median(values));
    return text;
}

void PrintRow(int size, const char* program, const Runs& runs)
{
    std::printf("  %10d  %-10s  %6.0f  %6.0f  %7.0f  %12s  %12s  %12s", size, program,
                Median(runs.sent), Median(runs.listed), Median(runs.dropped),
                MsText(runs.lastRowMs).c_str(), MsText(runs.cpuMs).c_str(),
                MsText(runs.peerCpuMs).c_str());
    if (runs.lost > 0 || runs.told > 0)
        std::printf("   said so in %d of the %d runs that dropped", runs.told, runs.lost);
    std::printf("\n");
}

void PrintFigures(const std::string& mode, const std::vector<SizeFigures>& all, int repeat)
{
    std::printf("%s (medians of %d):\n", mode.c_str(), repeat);
    std::printf("  %10s  %-10s  %6s  %6s  %7s  %12s  %12s  %12s\n", "appliances", "program", "sent",
                "listed", "dropped", "last row", "its CPU", "emulator CPU");
    for (const SizeFigures& f : all) {
        PrintRow(f.size, "kx20-setup", f.wizard);
        PrintRow(f.size, "kx20ctl", f.ctl);
    }
}

// What a reply socket may get: the system's cap, and whether this process may pass it.
std::string ReceiveBufferText()
{
    std::string cap = "unknown";
    if (std::ifstream in("/proc/sys/net/core/rmem_max"); in >> cap) {
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int wanted = 1 << 24;
    const bool force =
        fd >= 0 && setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &wanted, sizeof wanted) == 0;
    if (fd >= 0)
        close(fd);
    return "net.core.rmem_max " + cap + " bytes; this process " +
           (force ? "may pass it (SO_RCVBUFFORCE)" : "may not pass it");
}

std::string LoadText()
{
    std::string one, five, fifteen;
    std::ifstream in("/proc/loadavg");
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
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
        std::fprintf(stderr, "discovery: no private network namespace (%s); not running\n",
                     why.c_str());
        return 2;
    }
    if (options->capped && !GiveUpNetAdmin()) {
        std::fprintf(stderr, "discovery: cannot give up CAP_NET_ADMIN (--capped)\n");
        return 2;
    }
    for (const std::string& program : {options->emulator, options->ctl}) {
        if (access(program.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "discovery: %s is not an executable (--emulator, --ctl)\n",
                         program.c_str());
            return 2;
        }
    }
    const std::optional<Affinity> all = Affinity::Current();
    const int cpu = options->cpu.value_or(all ? all->First() : -1);
    const std::optional<Affinity> one = all ? all->Only(cpu) : std::nullopt;
    if (!one) {
        std::fprintf(stderr, "discovery: CPU %d is not one this process may use\n", cpu);
        return 2;
    }
    // The searches keep the protocol's waits.
    if (std::getenv("KX20_TEST_TIME_SCALE") != nullptr) {
        unsetenv("KX20_TEST_TIME_SCALE");
        std::printf("note: KX20_TEST_TIME_SCALE ignored\n");
    }
    // The last resort, should anything still hang: SIGALRM ends the benchmark and, through
    // their parent-death signal, its children.
    alarm(static_cast<unsigned>(120 + 2 * 3 * options->repeat * 2 * (kSearchLimitSeconds + 30)));

    std::string pattern = (fs::temp_directory_path() / "kx20-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("discovery: mkdtemp");
        return 2;
    }
    Bench bench;
    bench.options = *options;
    bench.work = pattern;

    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    Services::SelectStringVariant(1033);

    std::printf("appliances: one kx20-appliance process, each appliance at its own loopback "
                "address, all answering one discovery at once; no trace\n");
    std::printf("searches: the wizard's server list page (offscreen, in this process) and "
                "kx20ctl list (its progress on a terminal); %d runs each\n",
                options->repeat);
    std::printf("machine: %ld CPUs online, load %s; unpinned runs may use %s, pinned runs CPU "
                "%d\n",
                sysconf(_SC_NPROCESSORS_ONLN), LoadText().c_str(), all->Text().c_str(), cpu);
    std::printf("receive buffer: %s\n", ReceiveBufferText().c_str());
    std::printf("dropped: datagrams the namespace's UDP counters say a full receive buffer "
                "turned away\n");
    std::printf("last row: from the request (Next; kx20ctl's \"Searching for appliances\") to "
                "the last row drawn (kx20ctl: its final count drawn); its CPU: the page's thread "
                "over that span; emulator CPU: kx20-appliance's over the search\n\n");
    std::fflush(stdout);

    WizardSearch wizard;
    bench.wizard = &wizard;
    // The list's memory is counted from a search that found nothing.
    const WizardSearchRun nothing = wizard.Search();
    bench.empty = MemoryUse::Now();
    wizard.Back();
    bool ok = nothing.ok && nothing.listed == 0;
    if (!ok)
        std::printf("the first search, with nobody answering, failed: %s\n", nothing.error.c_str());

    std::vector<SizeFigures> pinned, unpinned;
    for (int size : kSizes) {
        pinned.push_back({size, {}, {}});
        unpinned.push_back({size, {}, {}});
    }
    const std::string pinnedMode = "pinned to CPU " + std::to_string(cpu);
    // Children inherit the set: the emulator and kx20ctl run where the page runs.
    ok = ok && one->Apply();
    for (SizeFigures& f : pinned)
        ok = ok && MeasureSize(bench, pinnedMode, f);
    if (!all->Apply()) {
        std::printf("cannot run on %s again\n", all->Text().c_str());
        ok = false;
    }
    for (SizeFigures& f : unpinned)
        ok = ok && MeasureSize(bench, "unpinned", f);
    std::error_code ec;
    fs::remove_all(bench.work, ec);
    if (!ok)
        return 1;

    std::printf("\n");
    PrintFigures(pinnedMode, pinned, options->repeat);
    PrintFigures("unpinned", unpinned, options->repeat);
    std::vector<double> heap, resident;
    for (const MemoryUse& m : bench.withRows) {
        heap.push_back(m.heapMiB);
        resident.push_back(m.residentMiB);
    }
    if (heap.empty()) {
        std::printf("\nkx20-setup's memory: no search listed all %d appliances\n",
                    EmulatedFleet::kMostAppliances);
        return 0;
    }
    const double heapMiB = Median(heap);
    std::printf("\nkx20-setup with %d rows, above an empty list (medians of %zu): heap %+.1f "
                "MiB, resident set %+.1f MiB; goal at most %.0f MiB: %s\n",
                EmulatedFleet::kMostAppliances, heap.size(), heapMiB, Median(resident),
                kMemoryGoalMiB, heapMiB <= kMemoryGoalMiB ? "met" : "NOT MET");
    return 0;
}
