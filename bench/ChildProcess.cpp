// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// In the child: die with the parent, and give up if the parent is already gone.
void TieToParent(pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that dies after the prctl call. If it died earlier,
    // the child already has another parent, which this comparison detects.
    if (getppid() != parent)
        _exit(127);
}

} // namespace

ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool ChildProcess::Fork(const std::function<int()>& body)
{
    if (m_pid > 0)
        return false;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        TieToParent(parent);
        // _exit skips exit handlers and stdio flushing, so output buffered before the fork is not
        // written a second time by the child.
        _exit(body());
    }
    m_pid = pid;
    // Forgets the status of an earlier child, so it cannot be reported for this one.
    m_status = -1;
    return true;
}

bool ChildProcess::Spawn(const std::vector<std::string>& args, const std::filesystem::path& out,
                         const std::filesystem::path& err)
{
    if (m_pid > 0 || args.empty())
        return false;
    // Everything the child needs is made before the fork.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string outPath = out.string();
    const std::string errPath = err.string();
    // A failed open, dup2 or execv happens in the child, so Spawn still returns true and the
    // failure shows up later as exit status 127.
    return Fork([&] {
        const int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
            return 127;
        execv(argv[0], argv.data());
        return 127;
    });
}

bool ChildProcess::Running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid)
        return true;
    // An exit with 3 stores 3; death by a signal stores -1. Clearing m_pid then keeps a reaped
    // pid, which the system may reuse, from being signalled.
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_pid = -1;
    return false;
}

int ChildProcess::Stop(int signal, int graceMs)
{
    // A child that has already ended gets no signal; its stored status is returned, or -1 if none
    // was ever started.
    if (!Running())
        return m_status;
    kill(m_pid, signal);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    // Running() reaps the child and clears m_pid, so a pid still positive after the loop means the
    // grace time ran out.
    while (Running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        m_status = -1;
    }
    return m_status;
}

bool ChildProcess::SpawnReady(const std::vector<std::string>& args,
                              const std::filesystem::path& out, const std::filesystem::path& err,
                              int waitMs, std::string& error)
{
    // The output of an earlier start must not pass for this one's "ready".
    std::error_code ec;
    std::filesystem::remove(out, ec);
    if (!Spawn(args, out, err)) {
        error = "cannot start " + args.front();
        return false;
    }
    for (int waited = 0; waited < waitMs; waited += 10) {
        if (ReadWholeFile(out).find("ready") != std::string::npos)
            return true;
        if (!Running())
            break;
        usleep(10 * 1000);
    }
    error = args.front() + " did not get ready: " + ReadWholeFile(err);
    Stop(SIGKILL, 1000);
    return false;
}

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
