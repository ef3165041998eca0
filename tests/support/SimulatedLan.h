// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A simulated LAN for tests, built by tests/lan/lan.sh: a namespace holding a bridge (or two),
// one namespace for the PC (10.77.0.1/24) and one per appliance i (10.77.0.(10+i)/24). Each
// object has a prefix of its own ("kx" + pid + a letter), so LANs of tests running in
// parallel never meet. Programs are started inside a host with `ip netns exec`; their
// standard output and error go to files. The destructor stops them and removes the LAN,
// also when the test failed; LANs left by killed test processes are removed by the next
// Up() in any test process.
//
// Plain C++ and POSIX; the macro KX20_REQUIRE_LAN() is for GoogleTest.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started inside a host of the LAN.
struct LanProcess {
    pid_t pid = -1; // -1 when it could not be started
    std::string host;
    std::string outPath; // its standard output
    std::string errPath; // its standard error
};

// The outcome of a program run to its end.
struct LanRun {
    int status = -1; // exit code, 128 + signal when killed, -1 when it could not be run
    std::string out;
    std::string err;
};

class SimulatedLan {
public:
    static constexpr int kMaxAppliances = 244;
    static constexpr const char* kPcAddress = "10.77.0.1";
    static std::string ApplianceHost(int i) { return std::string("a").append(std::to_string(i)); }
    static std::string ApplianceAddress(int i)
    {
        return std::string("10.77.0.").append(std::to_string(10 + i));
    }
    // A LAN of two segments (UpSegments): the PC's address on segment 2, and appliance i's.
    static constexpr const char* kPcAddress2 = "10.78.0.1";
    static std::string ApplianceAddress2(int i)
    {
        return std::string("10.78.0.").append(std::to_string(10 + i));
    }

    // Whether LANs can be built here (real root, ip and nft); why not in *why.
    static bool Available(std::string* why = nullptr);
    // Removes the LANs and output folders whose test process is gone.
    static void RemoveStaleLans();
    // Runs lan.sh with these arguments (bounded by timeoutMs); returns its exit status and
    // puts what it printed in *output.
    static int Script(const std::vector<std::string>& args, std::string* output = nullptr,
                      int timeoutMs = 60000);
    // The namespaces whose names start with PREFIX-, sorted.
    static std::vector<std::string> Namespaces(const std::string& prefix);
    static std::string ReadFile(const std::string& path);

    SimulatedLan(); // builds nothing yet
    ~SimulatedLan();
    SimulatedLan(const SimulatedLan&) = delete;
    SimulatedLan& operator=(const SimulatedLan&) = delete;

    const std::string& Prefix() const { return m_prefix; }
    int Appliances() const { return m_appliances; }
    const std::string& LastError() const { return m_error; }

    bool Up(int appliances);
    // Two segments, each a bridge: the PC on both (eth0 on segment 1, which holds its default
    // route, eth1 on segment 2), appliances 1..first on segment 1, the next `second` on
    // segment 2 and the next `both` on both (see lan.sh up2).
    bool UpSegments(int first, int second, int both);
    // Stops every process in the LAN and deletes its namespaces.
    bool Down();
    // Drops percent % of the protocol's datagrams: on the bridge when host is empty, else in
    // that host, both ways. 0 removes the loss (everywhere when host is empty).
    bool SetLoss(int percent, const std::string& host = {});

    // host: "pc" or "aI". Returns a process with pid -1 on failure (see LastError).
    LanProcess Start(const std::string& host, const std::string& program,
                     const std::vector<std::string>& args = {});
    // The status (as in LanRun) once the process has ended within timeoutMs.
    std::optional<int> Wait(const LanProcess& process, int timeoutMs);
    // SIGTERM, then SIGKILL after graceMs; returns the status, -1 if it did not end.
    int Stop(const LanProcess& process, int graceMs = 2000);
    // Starts, waits up to timeoutMs (then stops it), and collects the output.
    LanRun Run(const std::string& host, const std::string& program,
               const std::vector<std::string>& args, int timeoutMs);
    // True once the process's standard output holds text, within timeoutMs.
    bool WaitForOutput(const LanProcess& process, const std::string& text, int timeoutMs);

private:
    // Runs lan.sh's command `args` that makes a LAN of `appliances` appliances.
    bool Build(const std::vector<std::string>& args, int appliances);
    bool IsHost(const std::string& host) const;
    bool Fail(std::string why);

    std::string m_prefix;
    int m_appliances = 0;
    bool m_built = false;
    std::string m_error;
    std::string m_logDir;
    std::map<pid_t, std::optional<int>> m_processes; // status once reaped
};

// For tests that need a LAN: skips the test when none can be built, or fails it under CI.
#define KX20_REQUIRE_LAN()                                                                         \
    do {                                                                                           \
        std::string why_;                                                                          \
        if (!SimulatedLan::Available(&why_)) {                                                     \
            if (std::getenv("CI") != nullptr)                                                      \
                FAIL() << "simulated LAN unavailable: " << why_;                                   \
            GTEST_SKIP() << "simulated LAN unavailable: " << why_;                                 \
        }                                                                                          \
    } while (false)
