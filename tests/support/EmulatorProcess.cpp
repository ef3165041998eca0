// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/EmulatorProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs the emulator binary as a child process, with its configuration, state and captured output
// in one folder. Start writes the configuration, spawns the child and polls its stdout file for
// "ready"; Stop and Kill end the child and hand back what it wrote. m_pid ties them together: it
// is above 0 only while there is a child not yet reaped.
extern char** environ;

EmulatorProcess::EmulatorProcess(std::string binary, std::filesystem::path dir)
    : m_binary(std::move(binary)), m_dir(std::move(dir))
{
}

EmulatorProcess::~EmulatorProcess()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

std::string EmulatorProcess::ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool EmulatorProcess::Start(const std::string& configText, const std::vector<std::string>& extra)
{
    if (m_pid > 0)
        return false;
    // The temporary stream is closed at the end of this statement, so the file is written out
    // before the child is spawned.
    std::ofstream(m_dir / "config.json") << configText;
    std::vector<std::string> args = {m_binary,
                                     "--config",
                                     (m_dir / "config.json").string(),
                                     "--state",
                                     StateDir().string(),
                                     "--strict",
                                     "--exit-after-seconds",
                                     "60"};
    if (m_bTracing)
        args.insert(args.end(), {"--trace", TracePath().string()});
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, Out().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, Err().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0 || pid <= 0)
        return false;
    m_pid = pid;
    for (int i = 0; i < 500; ++i) {
        if (ReadFile(Out()).find("ready") != std::string::npos)
            return true;
        // A child that exits early is reaped here, so its pid must be forgotten: a later kill
        // could hit an unrelated process given the same number.
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After 500 tries with 10 ms pauses the child still runs and m_pid stays set, so Stop, Kill or
    // the destructor has to end it.
    return false;
}

EmulatorExit EmulatorProcess::Stop()
{
    EmulatorExit e;
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 500 && !ended; ++i) {
            ended = waitpid(m_pid, &status, WNOHANG) == m_pid;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        } else if (WIFEXITED(status)) {
            // Only a normal exit gives a status; a child ended by a signal keeps -1.
            e.status = WEXITSTATUS(status);
        }
        m_pid = -1;
    }
    // Read even when no child is left, so the output of one that exited during Start can still be
    // fetched.
    e.out = ReadFile(Out());
    e.err = ReadFile(Err());
    return e;
}

EmulatorExit EmulatorProcess::Kill()
{
    EmulatorExit e;
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    e.out = ReadFile(Out());
    e.err = ReadFile(Err());
    return e;
}
