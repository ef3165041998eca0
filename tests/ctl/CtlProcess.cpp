// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/CtlProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// `words` as execv takes them, ended by a null pointer; made before fork, as the child
// should not allocate.
std::vector<char*> Argv(const std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// A mkdtemp/mkstemp pattern for `name` in TMPDIR, else /tmp.
std::string TempPattern(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + name + ".XXXXXX";
}

// The schema's definition for the command of `args`; empty without --json.
std::string Definition(const std::vector<std::string>& args)
{
    bool json = false;
    bool eachNew = false;
    std::string command;
    for (const std::string& a : args) {
        if (a == "--")
            break;
        json = json || a == "--json";
        eachNew = eachNew || a == "--each-new";
        if (command.empty() && (a == "list" || a == "show" || a == "setup" || a == "service"))
            command = a;
    }
    if (!json || command.empty())
        return {};
    if (command == "setup" || command == "service")
        return eachNew ? "eachNew" : "apply";
    return command;
}

// A file that cannot be opened gives an empty string, so a child that never created its output
// reads as having printed nothing.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

CtlRun RunCtl(const std::vector<std::string>& args, const std::string& input,
              const std::vector<std::string>& env, int timeoutMs)
{
    std::vector<std::string> argv = {KX20CTL_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    CtlRun run = RunProgram(argv, input, env, timeoutMs);
    if (const std::string problem = JsonSchemaProblem(args, run); !problem.empty())
        ADD_FAILURE() << "kx20ctl's JSON: " << problem;
    return run;
}

CtlRun RunProgram(const std::vector<std::string>& argv, const std::string& input,
                  const std::vector<std::string>& env, int timeoutMs)
{
    std::string pattern = TempPattern("kx20ctl-run");
    char* dir = pattern.data();
    CtlRun run;
    if (mkdtemp(dir) == nullptr)
        return run;
    const std::string base(dir);
    {
        std::ofstream(base + "/in") << input;
    }
    std::vector<char*> pointers = Argv(argv);
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open((base + "/in").c_str(), O_RDONLY);
        const int out = open((base + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open((base + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    if (pid > 0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done == 0) {
            kill(pid, SIGKILL); // this child alone
            waitpid(pid, &status, 0);
        } else if (done == pid && WIFEXITED(status)) {
            run.status = WEXITSTATUS(status);
        }
    }
    run.out = Slurp(base + "/out");
    run.err = Slurp(base + "/err");
    for (const char* name : {"/in", "/out", "/err"})
        unlink((base + name).c_str());
    rmdir(dir);
    return run;
}

std::string JsonSchemaProblem(const std::vector<std::string>& args, const CtlRun& run)
{
    const std::string definition = Definition(args);
    const bool usageLine = run.out.empty() && run.err.ends_with("Try 'kx20ctl --help'.\n");
    if (definition.empty() || run.status < 0 || usageLine)
        return {};
    std::string pattern = TempPattern("kx20ctl-json");
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return "cannot make a file for the check";
    close(fd);
    std::ofstream(pattern, std::ios::binary) << run.out;
    const std::string report = pattern + ".report";
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(pattern.c_str(), O_RDONLY);
        const int out = open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execl("/usr/bin/python3", "python3", KX20CTL_JSON_CHECK, KX20CTL_SCHEMA, definition.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    const bool ended = pid > 0 && waitpid(pid, &status, 0) == pid;
    std::string problem;
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        problem = "not the schema's " + definition + " (" +
                  (ended && WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)) : "no status") +
                  "):\n" + Slurp(report) + run.out;
    unlink(pattern.c_str());
    unlink(report.c_str());
    return problem;
}

CtlOnTerminal::~CtlOnTerminal()
{
    if (m_pid > 0)
        Wait(0);
    if (m_master >= 0)
        close(m_master);
    if (m_slave >= 0)
        close(m_slave);
}

bool CtlOnTerminal::Start(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
        return false;
    std::vector<std::string> words = {KX20CTL_BIN};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = Argv(words);
    m_pid = fork();
    if (m_pid == 0) {
        // A session of its own with the terminal as its controlling terminal, so that ^C
        // reaches it as SIGINT.
        setsid();
        ioctl(m_slave, TIOCSCTTY, 0);
        dup2(m_slave, 0);
        dup2(m_slave, 1);
        dup2(m_slave, 2);
        close(m_master);
        close(m_slave);
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        execv(KX20CTL_BIN, argv.data());
        _exit(127);
    }
    return m_pid > 0;
}

void CtlOnTerminal::ReadAvailable(int waitMs)
{
    pollfd fd{m_master, POLLIN, 0};
    if (poll(&fd, 1, waitMs) <= 0)
        return;
    char buffer[4096];
    const ssize_t n = read(m_master, buffer, sizeof buffer);
    if (n > 0)
        m_shown.append(buffer, static_cast<std::size_t>(n));
}

bool CtlOnTerminal::WaitFor(const std::string& text, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_shown.find(text) == std::string::npos) {
        if (Clock::now() >= deadline)
            return false;
        ReadAvailable(20);
    }
    return true;
}

bool CtlOnTerminal::WaitForEcho(bool on, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (EchoOn() != on) {
        if (Clock::now() >= deadline)
            return false;
        ReadAvailable(10);
    }
    return true;
}

void CtlOnTerminal::Type(const std::string& keys)
{
    if (write(m_master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        std::perror("typing on the terminal");
}

void CtlOnTerminal::Signal(int signal)
{
    if (m_pid > 0)
        kill(m_pid, signal); // this child alone
}

int CtlOnTerminal::Wait(int timeoutMs)
{
    if (m_pid <= 0)
        return -1;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(m_pid, &status, WNOHANG)) == 0 && Clock::now() < deadline)
        ReadAvailable(10);
    if (done == 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
        status = -1;
    }
    m_pid = -1;
    // What it wrote before its end.
    for (int i = 0; i < 100; ++i) {
        const std::size_t before = m_shown.size();
        ReadAvailable(0);
        if (m_shown.size() == before)
            break;
    }
    return status;
}

bool CtlOnTerminal::EchoOn() const
{
    termios settings{};
    return tcgetattr(m_slave, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
}
