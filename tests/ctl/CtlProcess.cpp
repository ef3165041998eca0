// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/CtlProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The child's arguments: kx20ctl and `args`, ended by a null pointer.
std::vector<char*> Argv(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(KX20CTL_BIN));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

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
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kx20ctl-run.XXXXXX";
    char* dir = pattern.data();
    CtlRun run;
    if (mkdtemp(dir) == nullptr)
        return run;
    const std::string base(dir);
    {
        std::ofstream(base + "/in") << input;
    }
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
        execv(KX20CTL_BIN, Argv(args).data());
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
