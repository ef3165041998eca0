// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs kx20ctl as a child process of a test: its arguments, text on its standard input, its
// outputs and exit status, bounded in time (killed after the limit). The child inherits the
// test's private network namespace.

#include <string>
#include <sys/types.h>
#include <vector>

struct CtlRun {
    int status = -1; // exit status; -1 when it was killed or could not run
    std::string out;
    std::string err;
};

// `env`: NAME=VALUE entries added to the test's environment. With --json among `args`, what
// kx20ctl printed is checked against the definition of its command in the JSON Schema of
// docs/ (JsonSchemaProblem): a mismatch fails the test.
CtlRun RunCtl(const std::vector<std::string>& args, const std::string& input = {},
              const std::vector<std::string>& env = {}, int timeoutMs = 30000);
// Any program the same way: `argv` starts with its path.
CtlRun RunProgram(const std::vector<std::string>& argv, const std::string& input = {},
                  const std::vector<std::string>& env = {}, int timeoutMs = 30000);

// Why the output `run` of kx20ctl run with `args` breaks the JSON Schema, empty when it holds
// or there is nothing to check: without --json, a command line refused with the usage line, a
// child that did not end by itself.
std::string JsonSchemaProblem(const std::vector<std::string>& args, const CtlRun& run);

// kx20ctl on a terminal of its own (a pseudo-terminal, its controlling terminal), as a user
// runs it: what it writes there, keys typed to it, and the terminal's echo setting.
class CtlOnTerminal {
public:
    CtlOnTerminal() = default;
    ~CtlOnTerminal();
    CtlOnTerminal(const CtlOnTerminal&) = delete;
    CtlOnTerminal& operator=(const CtlOnTerminal&) = delete;

    // Starts kx20ctl with `args` (`env` added to the test's environment); false when it could
    // not be started.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    // Reads the terminal until `text` has appeared; false after `timeoutMs`.
    bool WaitFor(const std::string& text, int timeoutMs = 10000);
    // Waits until the echo setting is `on`; false after `timeoutMs`.
    bool WaitForEcho(bool on, int timeoutMs = 10000);
    // Types `keys` (the terminal turns ^C into SIGINT).
    void Type(const std::string& keys);
    void Signal(int signal);
    // Waits for the end (killed after `timeoutMs`): the raw wait status, -1 when killed.
    int Wait(int timeoutMs = 30000);
    bool EchoOn() const;
    // All it wrote to the terminal so far (with what the terminal echoed).
    const std::string& Shown() const { return m_shown; }

private:
    void ReadAvailable(int waitMs);

    int m_master = -1;
    int m_slave = -1; // kept open, so the terminal's settings can be read after the end
    pid_t m_pid = -1;
    std::string m_shown;
};
