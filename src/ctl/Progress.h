// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What kx20ctl is doing, on standard error: a progress bar redrawn in place when standard
// error is a terminal, plain lines otherwise (a log, a pipe, a playbook's output).

#include <chrono>
#include <string>

class Progress {
public:
    // `terminal`: standard error is a terminal.
    explicit Progress(bool terminal) : m_bTerminal(terminal) {}
    ~Progress() { EndBar(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // A line of its own ("Searching for appliances…").
    void Note(const std::string& line);
    // The share done of a task: redrawn in place on a terminal; elsewhere a line at each
    // further tenth.
    void Bar(const std::string& task, int percent);
    // A wait without a known end: its time so far, in place on a terminal; elsewhere a line
    // when it starts and then once a minute.
    void Waiting(const std::string& task, std::chrono::seconds elapsed);
    // A passing state ("Searching… 3 found"): drawn in place on a terminal, nothing elsewhere.
    void Transient(const std::string& text);
    // Ends a bar or wait line.
    void EndBar();

private:
    void Draw(const std::string& line);

    bool m_bTerminal;
    bool m_bDrawn = false; // a line is drawn in place and not yet ended
    std::string m_task;    // the task of the last bar or wait
    int m_nShown = -1;     // the last tenth (bar) or minute (wait) written as a plain line
};
