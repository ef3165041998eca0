// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SimulatedLan.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef KX20_LAN_SCRIPT
#error "KX20_LAN_SCRIPT must name tests/lan/lan.sh"
#endif

// Builds throwaway networks of namespaces for tests by running a bash script, and starts, watches
// and ends programs inside them. Script() is the path to the script: it spawns bash in a process
// group of its own and reads its output until EOF or a deadline. Up() or UpSegments() must succeed
// before Start() accepts a host, because m_appliances stays 0 until then. m_processes maps each
// started pid to its exit status once reaped, and Wait(), Stop(), Down() and the destructor share
// it. The first build in a process also clears away what ended test processes left behind.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollStep = std::chrono::milliseconds(10);
constexpr const char* kLogFolderStart = "kx20-lan-"; // then PREFIX-XXXXXX, in /tmp

// Folds a waitpid status into one number the way a shell does: exit code 3 gives 3, and death by
// SIGKILL (9) gives 128 + 9 = 137.
int DecodeStatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// The returned pointers lead into the strings of args, so args must outlive the spawn call and
// stay unchanged until then. The closing null pointer is how exec finds the end of the list.
std::vector<char*> Argv(std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// Children start with default signal handling and an empty signal mask, whatever the test
// process has set.
struct SpawnAttributes {
    posix_spawnattr_t attr{};
    // Blocked and ignored signals are inherited across exec, so without both resets a child could
    // miss the SIGTERM that Stop() sends.
    explicit SpawnAttributes(bool ownGroup)
    {
        posix_spawnattr_init(&attr);
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (ownGroup) {
            // Group 0 means a new group whose id is the child's own pid, which is what lets
            // Script() reach the whole group with kill(-pid).
            posix_spawnattr_setpgroup(&attr, 0);
            flags |= POSIX_SPAWN_SETPGROUP;
        }
        posix_spawnattr_setflags(&attr, flags);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attr); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

// Call CloseOthers() after the redirections: a child keeps no descriptor of the test process.
struct FileActions {
    posix_spawn_file_actions_t actions{};
    FileActions() { posix_spawn_file_actions_init(&actions); }
    // File actions run in the order they were added. Closing from 3 upwards before the dup2 calls
    // would close the pipe end they copy from. With an older glibc or another libc this adds
    // nothing, and only descriptors marked close-on-exec are closed.
    void CloseOthers()
    {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    }
    ~FileActions()
    {
        posix_spawn_file_actions_destroy(&actions);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
};

// waitpid bounded by timeoutMs (0: just look). Returns the decoded status once it ended.
std::optional<int> WaitBounded(pid_t pid, int timeoutMs)
{
    // The child is looked at before the clock, so a timeout of 0 still makes one full check and
    // can reap a process that has ended.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return DecodeStatus(status);
        if (done < 0 && errno != EINTR)
            return -1; // not our child (any more): nothing to wait for
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(kPollStep);
    }
}

// The pid in one of our prefixes: "kx" + pid + one letter.
std::optional<pid_t> OwnerOf(const std::string& prefix)
{
    // Four characters leave room for at least one digit, and twelve for at most nine, so the
    // number fits a 32-bit pid and stol cannot overflow. "kx4242a" gives 4242; "kx42b7" is refused
    // because it does not end in a lower-case letter.
    if (prefix.size() < 4 || prefix.size() > 12 || prefix.compare(0, 2, "kx") != 0 ||
        !std::islower(static_cast<unsigned char>(prefix.back())))
        return std::nullopt;
    const std::string digits = prefix.substr(2, prefix.size() - 3);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    return static_cast<pid_t>(std::stol(digits));
}

// Gives 0 when the path cannot be read, which OwnerAlive() takes as an unknown time and so as a
// reason to keep the thing.
long long MTime(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_mtime) : 0;
}

// Whether the process that made something at time `made` (seconds since the epoch) still
// runs: the pid exists, is no zombie, and did not start later (a pid used again).
bool OwnerAlive(pid_t pid, long long made)
{
    // Covers other LANs of this very process, which must not be taken for stale.
    if (pid == getpid())
        return true;
    std::string stat = SimulatedLan::ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The process name stands in parentheses and may itself hold spaces or a ')', so fields are
    // counted only from the last ')'.
    const size_t name = stat.rfind(')');
    if (name == std::string::npos)
        return kill(pid, 0) == 0 || errno != ESRCH; // cannot tell: leave it alone
    std::istringstream fields(stat.substr(name + 1));
    std::vector<std::string> field;
    for (std::string f; fields >> f;)
        field.push_back(f);
    // After the name: state, ppid, ... starttime is the 20th (clock ticks after boot).
    if (field.size() < 20)
        return true;
    if (field[0] == "Z" || field[0] == "X")
        return false;
    long long boot = 0;
    std::istringstream kernel(SimulatedLan::ReadFile("/proc/stat"));
    for (std::string line; std::getline(kernel, line);) {
        if (line.rfind("btime ", 0) == 0)
            boot = std::stoll(line.substr(6));
    }
    // Start time in seconds since the epoch: with btime 1000 and 5000 ticks at 100 per second, the
    // process started at 1050. Something made at 1049 still counts as its own, as the 2 seconds
    // absorb rounding to whole seconds; something made at 1000 belonged to an earlier process with
    // the same pid.
    const long long started = boot + std::stoll(field[19]) / sysconf(_SC_CLK_TCK);
    return boot == 0 || made == 0 || started <= made + 2;
}

// Removes a folder of plain files.
void RemoveFolder(const std::string& path)
{
    if (DIR* dir = opendir(path.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                unlink((path + "/" + entry->d_name).c_str());
        }
        closedir(dir);
    }
    rmdir(path.c_str());
}

std::string Trim(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

bool SimulatedLan::Available(std::string* why)
{
    // Worked out on the first call and kept for the life of the process, so the script's check
    // runs once however many tests ask.
    static const std::optional<std::string> reason = []() -> std::optional<std::string> {
        if (access(KX20_LAN_SCRIPT, R_OK) != 0)
            return std::string("no ") + KX20_LAN_SCRIPT;
        std::string output;
        const int status = Script({"check"}, &output, 10000);
        if (status == 0)
            return std::nullopt;
        output = Trim(output);
        // Takes the script's own name off its message, so that the reason reads well inside a skip
        // or failure text.
        const std::string prefix = "lan.sh: ";
        if (output.rfind(prefix, 0) == 0)
            output.erase(0, prefix.size());
        return output.empty() ? "lan.sh check failed (" + std::to_string(status) + ")" : output;
    }();
    if (why != nullptr)
        *why = reason.value_or("");
    return !reason.has_value();
}

// Returns -1 when the pipe or bash cannot be had, on a timeout, and when no status could be
// collected. Standard output and standard error share one pipe, so *output holds both in the order
// they were written.
int SimulatedLan::Script(const std::vector<std::string>& args, std::string* output, int timeoutMs)
{
    if (output != nullptr)
        output->clear();
    int fds[2];
    // Close-on-exec keeps the pipe out of children that other threads may spawn meanwhile; the
    // dup2 copies on 1 and 2 do not carry the flag and survive the exec.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    std::vector<std::string> all = {"bash", KX20_LAN_SCRIPT};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = Argv(all);

    FileActions files;
    posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files.actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&files.actions, fds[1], 2);
    files.CloseOthers();
    // Its own process group, so a script that overruns is killed with everything it started.
    SpawnAttributes attributes(true);
    pid_t pid = -1;
    const int spawned =
        posix_spawnp(&pid, "bash", &files.actions, &attributes.attr, argv.data(), environ);
    // The parent must give up its write end, or read() would never report EOF once the script has
    // ended.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        if (output != nullptr)
            *output = std::string("cannot run bash: ") + std::strerror(spawned);
        return -1;
    }

    std::string text;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool timedOut = false;
    // Output is drained before the script is waited for, since a script that fills the pipe would
    // block in write and never exit. EOF comes only when every process holding the write end has
    // closed it, including any the script left running.
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue; // the deadline check above ends the loop
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (timedOut && pid > 0) {
        // The negative pid signals the whole group, so helpers the script started die with it.
        kill(-pid, SIGKILL);
        text += "lan.sh: killed after " + std::to_string(timeoutMs) + " ms\n";
    }
    // After EOF or SIGKILL the script ends promptly; the bound only guards against the odd
    // process stuck in the kernel.
    std::optional<int> status = WaitBounded(pid, 5000);
    if (!status && pid > 0) {
        kill(-pid, SIGKILL);
        status = WaitBounded(pid, 5000);
    }
    if (output != nullptr)
        *output = text;
    return timedOut ? -1 : status.value_or(-1);
}

std::vector<std::string> SimulatedLan::Namespaces(const std::string& prefix)
{
    std::vector<std::string> names;
    DIR* dir = opendir("/run/netns");
    if (dir == nullptr)
        return names;
    // The dash is part of the match, so prefix "kx42a" finds "kx42a-pc" but not a name that merely
    // begins with the same letters.
    const std::string start = prefix + "-";
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind(start, 0) == 0)
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Goes by the pid inside each prefix and compares that process's start with the age of the
// namespace or folder. Prefixes of another form are left alone. Folders are looked at even when
// the script's listing fails.
void SimulatedLan::RemoveStaleLans()
{
    std::string listing;
    if (Script({"list"}, &listing, 10000) == 0) {
        std::istringstream lines(listing);
        for (std::string line; std::getline(lines, line);) {
            const std::string prefix = line.substr(0, line.find(' '));
            const std::optional<pid_t> pid = OwnerOf(prefix);
            const std::vector<std::string> names = Namespaces(prefix);
            // The first namespace by name stands for the age of the whole LAN. Names must be
            // tested for emptiness before front() is used.
            if (!pid || names.empty() || OwnerAlive(*pid, MTime("/run/netns/" + names.front())))
                continue;
            std::string output;
            const int status = Script({"down", prefix}, &output);
            std::fprintf(stderr, "note: %s stale LAN %s of ended process %d%s%s\n",
                         status == 0 ? "removed" : "could not remove", prefix.c_str(),
                         static_cast<int>(*pid), status == 0 ? "" : ": ",
                         status == 0 ? "" : output.c_str());
        }
    }
    // Output folders of ended test processes: /tmp/kx20-lan-PREFIX-XXXXXX.
    DIR* dir = opendir("/tmp");
    if (dir == nullptr)
        return;
    const std::string start = kLogFolderStart;
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        const size_t dash = name.rfind('-');
        // mkdtemp puts six characters after the last dash, hence dash + 7. In
        // "kx20-lan-kx4242a-Ab12Cd" the dash is at 16 and the size is 23, and the 7 characters
        // from 9 on are the prefix "kx4242a".
        if (name.rfind(start, 0) != 0 || dash == std::string::npos || name.size() != dash + 7)
            continue;
        const std::optional<pid_t> pid = OwnerOf(name.substr(start.size(), dash - start.size()));
        if (pid && !OwnerAlive(*pid, MTime("/tmp/" + name)))
            stale.push_back("/tmp/" + name);
    }
    // Paths are collected first and removed only after the scan, so /tmp does not change under
    // readdir.
    closedir(dir);
    for (const std::string& path : stale)
        RemoveFolder(path);
}

std::string SimulatedLan::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SimulatedLan::SimulatedLan()
{
    static int made = 0;
    // In process 4242 the first object gets "kx4242a" and the second "kx4242b". The letter starts
    // over after 26 objects, so a prefix is unique only while no more than 26 in a row overlap.
    m_prefix = "kx" + std::to_string(getpid()) + static_cast<char>('a' + made % 26);
    ++made;
}

// Down() goes first, as it ends and collects most processes; what is still unreaped is stopped one
// by one. The output folder goes last because those processes write into it.
SimulatedLan::~SimulatedLan()
{
    if (m_built)
        Down();
    for (auto& [pid, status] : m_processes) {
        if (!status) {
            LanProcess process;
            process.pid = pid;
            Stop(process, 500);
        }
    }
    if (!m_logDir.empty())
        RemoveFolder(m_logDir);
}

bool SimulatedLan::Fail(std::string why)
{
    m_error = Trim(std::move(why));
    return false;
}

bool SimulatedLan::Up(int appliances)
{
    return Build({"up", m_prefix, std::to_string(appliances)}, appliances);
}

bool SimulatedLan::UpSegments(int first, int second, int both)
{
    // Build() sees only the sum, and 5, -2 and 0 would pass there as 3.
    if (first < 0 || second < 0 || both < 0)
        return Fail("no negative numbers of appliances");
    return Build(
        {"up2", m_prefix, std::to_string(first), std::to_string(second), std::to_string(both)},
        first + second + both);
}

bool SimulatedLan::Build(const std::vector<std::string>& args, int appliances)
{
    static bool staleRemoved = false;
    if (!staleRemoved) {
        staleRemoved = true;
        RemoveStaleLans();
    }
    if (m_built)
        return Fail("LAN " + m_prefix + " is up already");
    if (appliances < 1 || appliances > kMaxAppliances)
        return Fail("1 to " + std::to_string(kMaxAppliances) + " appliances");
    // Set before the script runs because a failed build may leave namespaces behind. After such a
    // failure another Up() is refused until Down() succeeds, and m_appliances stays 0, so Start()
    // refuses too.
    m_built = true; // from here on the destructor removes whatever was made
    std::string output;
    if (Script(args, &output) != 0)
        return Fail(output);
    m_appliances = appliances;
    return true;
}

bool SimulatedLan::Down()
{
    std::string output;
    const bool ok = Script({"down", m_prefix}, &output) == 0;
    // When the script fails, m_built stays true, so the destructor tries the removal once more.
    if (ok) {
        m_built = false;
        m_appliances = 0;
    }
    // lan.sh has ended every process inside the LAN; collect the ones we started.
    for (auto& [pid, status] : m_processes) {
        if (!status)
            status = WaitBounded(pid, 1000);
    }
    return ok || Fail(output);
}

bool SimulatedLan::SetLoss(int percent, const std::string& host)
{
    std::vector<std::string> args = {"loss", m_prefix, std::to_string(percent)};
    if (!host.empty())
        args.push_back(host);
    std::string output;
    return Script(args, &output, 30000) == 0 || Fail(output);
}

// Compares whole names against the appliances that were built: with 3 appliances "a3" is a host,
// while "a4" and "a03" are not.
bool SimulatedLan::IsHost(const std::string& host) const
{
    if (host == "pc")
        return true;
    for (int i = 1; i <= m_appliances; ++i) {
        if (host == ApplianceHost(i))
            return true;
    }
    return false;
}

LanProcess SimulatedLan::Start(const std::string& host, const std::string& program,
                               const std::vector<std::string>& args)
{
    LanProcess process;
    process.host = host;
    if (m_appliances == 0) {
        Fail("LAN " + m_prefix + " is not up");
        return process;
    }
    if (!IsHost(host)) {
        Fail("'" + host + "' is not a host of LAN " + m_prefix);
        return process;
    }
    if (m_logDir.empty()) {
        std::string pattern = "/tmp/" + std::string(kLogFolderStart) + m_prefix + "-XXXXXX";
        // mkdtemp writes the final name into pattern itself, so m_logDir is set from it only after
        // success. The folder is made once and shared by later programs.
        if (mkdtemp(pattern.data()) == nullptr) {
            Fail(std::string("mkdtemp: ") + std::strerror(errno));
            return process;
        }
        m_logDir = pattern;
    }
    // The running number keeps the files of several programs on one host apart, as in "pc-1.out"
    // and "pc-2.out".
    const std::string base = m_logDir + "/" + host + "-" + std::to_string(m_processes.size() + 1);
    process.outPath = base + ".out";
    process.errPath = base + ".err";

    // ip replaces itself with the program after entering the namespace, so the pid from the spawn
    // is the program's own and signals and exit status belong to it.
    std::vector<std::string> all = {"ip", "netns", "exec", m_prefix + "-" + host, program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = Argv(all);
    FileActions files;
    posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files.actions, 1, process.outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files.actions, 2, process.errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    files.CloseOthers();
    SpawnAttributes attributes(false);
    pid_t pid = -1;
    const int spawned =
        posix_spawnp(&pid, "ip", &files.actions, &attributes.attr, argv.data(), environ);
    if (spawned != 0) {
        Fail(std::string("cannot run ip: ") + std::strerror(spawned));
        return process;
    }
    process.pid = pid;
    m_processes[pid] = std::nullopt;
    return process;
}

std::optional<int> SimulatedLan::Wait(const LanProcess& process, int timeoutMs)
{
    const auto known = m_processes.find(process.pid);
    if (known == m_processes.end())
        return -1;
    // A child can be reaped only once, so its status is kept and later calls answer from the map.
    // An empty result means that it is still running.
    if (!known->second)
        known->second = WaitBounded(process.pid, timeoutMs);
    return known->second;
}

int SimulatedLan::Stop(const LanProcess& process, int graceMs)
{
    // kill() with 0 or -1 would signal the whole process group or every process.
    if (process.pid <= 0)
        return -1;
    // Looking first keeps a signal from going to a pid that has been reaped and may belong to
    // someone else by now. A pid this object did not start yields -1 here and is not signalled
    // either.
    if (const std::optional<int> ended = Wait(process, 0))
        return *ended;
    kill(process.pid, SIGTERM);
    if (const std::optional<int> ended = Wait(process, graceMs))
        return *ended;
    kill(process.pid, SIGKILL);
    return Wait(process, 2000).value_or(-1);
}

LanRun SimulatedLan::Run(const std::string& host, const std::string& program,
                         const std::vector<std::string>& args, int timeoutMs)
{
    LanRun run;
    const LanProcess process = Start(host, program, args);
    if (process.pid < 0) {
        run.err = m_error;
        return run;
    }
    const std::optional<int> ended = Wait(process, timeoutMs);
    // A run that overran reports -1, whatever status Stop() collects afterwards. The files are
    // read only after the program has been stopped, so they include what it wrote up to then.
    run.status = ended ? *ended : -1;
    if (!ended)
        Stop(process);
    run.out = ReadFile(process.outPath);
    run.err = ReadFile(process.errPath);
    return run;
}

bool SimulatedLan::WaitForOutput(const LanProcess& process, const std::string& text, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (ReadFile(process.outPath).find(text) != std::string::npos)
            return true;
        // Reads the file again after the process has ended or time is up, since the text may have
        // arrived between the read above and this check.
        if (Clock::now() >= deadline || Wait(process, 0))
            return ReadFile(process.outPath).find(text) != std::string::npos;
        std::this_thread::sleep_for(kPollStep);
    }
}
