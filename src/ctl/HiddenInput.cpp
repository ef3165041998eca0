// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/HiddenInput.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The terminal as it was, for the signal handlers too.
termios g_saved{};
volatile std::sig_atomic_t g_echoOff = 0;

extern "C" void RestoreAndRaise(int signal)
{
    if (g_echoOff != 0) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
        // The shell's prompt then starts a line of its own.
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, "\n", 1);
    }
    // The signal's own action, once this handler returns and the signal is unblocked.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
}

// Echo off from construction to destruction, with the handlers that restore it on a signal.
class EchoOff {
public:
    EchoOff()
    {
        if (::tcgetattr(STDIN_FILENO, &g_saved) != 0)
            return;
        struct sigaction action {};
        action.sa_handler = RestoreAndRaise;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &action, &m_old[i]);
        m_bInstalled = true;
        termios quiet = g_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        g_echoOff = 1;
        if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0)
            g_echoOff = 0;
    }
    ~EchoOff()
    {
        if (g_echoOff != 0)
            ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
        g_echoOff = 0;
        if (m_bInstalled) {
            for (std::size_t i = 0; i < kSignals.size(); ++i)
                ::sigaction(kSignals[i], &m_old[i], nullptr);
        }
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    std::array<struct sigaction, kSignals.size()> m_old{};
    bool m_bInstalled = false;
};

} // namespace

std::optional<std::string> ReadHiddenLine(const char* prompt)
{
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    std::string line;
    bool failed = false;
    {
        const EchoOff quiet;
        // At most a few KiB: a password, not a file.
        for (int c; line.size() < 4096 && (c = std::getchar()) != EOF && c != '\n';)
            line.push_back(static_cast<char>(c));
        failed = std::ferror(stdin) != 0;
    }
    std::fputc('\n', stderr);
    std::fflush(stderr);
    if (failed)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}
