// SPDX-License-Identifier: GPL-3.0-or-later
#include "CtlSearch.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "ChildProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

// The count of the last "Searching… N found" in `text`, or -1.
int LastCount(const std::string& text)
{
    int count = -1;
    const std::string word = "Searching";
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        // The ellipsis (one character, or three dots) and a blank, then the count.
        const std::size_t digits = text.find_first_of("0123456789", at + word.size());
        if (digits == std::string::npos || digits > at + word.size() + 4)
            continue;
        const std::size_t end = text.find_first_not_of("0123456789", digits);
        if (end != std::string::npos && text.compare(end, 6, " found") == 0)
            count = std::atoi(text.c_str() + digits);
    }
    return count;
}

int CountLines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n' ? 1 : 0;
    return lines;
}

} // namespace

CtlSearchRun RunCtlList(const std::string& program, const std::filesystem::path& dir,
                        int limitSeconds)
{
    CtlSearchRun run;
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname(master) == nullptr) {
        run.error = "no pseudo-terminal";
        if (master >= 0)
            close(master);
        return run;
    }
    const std::string terminal = ptsname(master);
    const std::string out = (dir / "ctl-stdout.txt").string();
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("list"),
                               nullptr};
    ChildProcess child;
    const bool started = child.Fork([&] {
        const int err = open(terminal.c_str(), O_RDWR | O_NOCTTY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err < 0 || o < 0 || dup2(o, 1) < 0 || dup2(err, 2) < 0)
            return 127;
        execv(argv[0], argv.data());
        return 127;
    });
    if (!started) {
        close(master);
        run.error = "cannot start " + program;
        return run;
    }

    // Every redraw as it comes: the time the request left, and the time the final count came.
    std::string text;
    Clock::time_point request{};
    Clock::time_point counted{};
    int shown = -1;
    const auto deadline = Clock::now() + std::chrono::seconds(limitSeconds);
    for (bool running = true; Clock::now() < deadline;) {
        pollfd entry{master, POLLIN, 0};
        const int ready = poll(&entry, 1, 20);
        if (ready > 0 && (entry.revents & POLLIN) != 0) {
            char chunk[4096];
            const ssize_t n = read(master, chunk, sizeof chunk);
            if (n > 0) {
                const Clock::time_point now = Clock::now();
                text.append(chunk, static_cast<std::size_t>(n));
                if (request == Clock::time_point{} &&
                    text.find("Searching for appliances") != std::string::npos)
                    request = now;
                // A redraw may have begun in the chunk before.
                const std::size_t from = text.size() > static_cast<std::size_t>(n) + 64
                                             ? text.size() - static_cast<std::size_t>(n) - 64
                                             : 0;
                const int count = LastCount(text.substr(from));
                if (count > shown) {
                    shown = count;
                    counted = now;
                }
                continue;
            }
        }
        if (ready < 0 && errno != EINTR)
            break;
        if (!running)
            break; // it ended and what it wrote has been read
        if ((ready > 0 && (entry.revents & (POLLHUP | POLLERR)) != 0) || !child.Running())
            running = false;
    }
    close(master);
    // Its terminal hung up as it ended: it is reaped within moments.
    for (int i = 0; i < 500 && child.Running(); ++i)
        usleep(10 * 1000);
    const int status = child.Stop(SIGKILL, 0);
    if (status != 0) {
        run.error = "kx20ctl list ended with status " + std::to_string(status) + ": " +
                    text.substr(text.size() > 400 ? text.size() - 400 : 0);
        return run;
    }
    const std::string table = ReadWholeFile(out);
    run.listed = std::max(CountLines(table) - 1, 0); // the heading
    if (shown > 0 && request != Clock::time_point{})
        run.lastRowMs = std::chrono::duration<double, std::milli>(counted - request).count();
    run.terminal = std::move(text);
    run.ok = true;
    return run;
}
