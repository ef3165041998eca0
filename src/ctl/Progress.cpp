// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/Progress.h"

#include <algorithm>
#include <cstdio>

namespace {

// Shows progress on standard error, either redrawn in place or as separate lines. Bar and Waiting
// share `m_task` and `m_nShown`: a new task name ends the earlier display and resets the counter,
// and without a terminal a line is written only when the counter rises. Draw marks the line as
// open, and EndBar closes it before other output follows.
constexpr int kBarWidth = 30;

std::string Clock(std::chrono::seconds elapsed)
{
    const auto s = elapsed.count();
    char text[32];
    // Minutes are not carried into hours: 125 seconds give "2:05" and 3725 give "62:05".
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
    return text;
}

} // namespace

void Progress::Note(const std::string& line)
{
    EndBar();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void Progress::Draw(const std::string& line)
{
    // Carriage return, the line, then the rest of an earlier, longer line cleared.
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
    std::fflush(stderr);
    m_bDrawn = true;
}

void Progress::Bar(const std::string& task, int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (task != m_task) {
        EndBar();
        m_task = task;
        m_nShown = -1;
    }
    if (m_bTerminal) {
        const int filled = percent * kBarWidth / 100;
        // Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict for "[" + string.
        std::string line = "[";
        line.append(static_cast<std::size_t>(filled), '#');
        line.append(static_cast<std::size_t>(kBarWidth - filled), '-');
        line += "] ";
        line += std::to_string(percent);
        line += " % ";
        line += task;
        Draw(line);
        return;
    }
    if (percent / 10 > m_nShown) {
        m_nShown = percent / 10;
        std::fprintf(stderr, "%s: %d %%\n", task.c_str(), percent);
        std::fflush(stderr);
    }
}

void Progress::Waiting(const std::string& task, std::chrono::seconds elapsed)
{
    if (task != m_task) {
        EndBar();
        m_task = task;
        m_nShown = -1;
    }
    if (m_bTerminal) {
        Draw(task + " " + Clock(elapsed));
        return;
    }
    // Here `m_nShown` counts minutes: 59 seconds is still minute 0, and 60 gives the next line.
    const int minute = static_cast<int>(elapsed.count() / 60);
    if (minute > m_nShown) {
        m_nShown = minute;
        std::fprintf(stderr, "%s %s\n", task.c_str(), Clock(elapsed).c_str());
        std::fflush(stderr);
    }
}

void Progress::Transient(const std::string& text)
{
    if (m_bTerminal)
        Draw(text);
}

void Progress::EndBar()
{
    // The newline is written only for an open line, so repeated calls add no blank lines.
    if (m_bDrawn)
        std::fputc('\n', stderr);
    m_bDrawn = false;
    m_task.clear();
    m_nShown = -1;
}
