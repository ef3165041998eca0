// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A kx20-appliance child process for tests: started on a configuration with the state folder,
// trace and output files of one test, waited for until it listens, and ended with SIGTERM as a
// user would end it. Only this child is ever signalled.

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

struct EmulatorExit {
    int status = -1; // exit status, -1 when it had to be killed or did not run
    std::string out;
    std::string err;
};

class EmulatorProcess {
public:
    // `binary`: the emulator's path; `dir`: an existing folder of the test's own.
    EmulatorProcess(std::string binary, std::filesystem::path dir);
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    // Writes `configText` (JSON) and starts the emulator with --strict (and --trace unless
    // SetTracing(false)); true once it is listening (within about 5 s). `extraArgs` are added
    // to its command line.
    bool Start(const std::string& configText, const std::vector<std::string>& extraArgs = {});
    void SetTracing(bool on) { m_bTracing = on; }
    // SIGTERM, then SIGKILL after about 5 s; what it printed.
    EmulatorExit Stop();
    // The appliance gone at once: SIGKILL to this child alone, then reaped. What it printed.
    EmulatorExit Kill();
    bool Running() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    std::filesystem::path StateDir() const { return m_dir / "state"; }
    std::filesystem::path TracePath() const { return m_dir / "trace.jsonl"; }

    static std::string ReadFile(const std::filesystem::path& path);

private:
    std::string Out() const { return (m_dir / "stdout.txt").string(); }
    std::string Err() const { return (m_dir / "stderr.txt").string(); }

    std::string m_binary;
    std::filesystem::path m_dir;
    pid_t m_pid = -1;
    bool m_bTracing = true;
};
