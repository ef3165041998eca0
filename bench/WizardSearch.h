// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The wizard's own search, in this process: the real sheet and server list page with their
// real transport (offscreen), moved onto the list by Next as a user does it. Needs a
// QApplication. Message boxes ("No detected server.") are answered OK and counted.

#include <QString>
#include <chrono>
#include <memory>
#include <sys/types.h>

class CAllControlsSheet;
class AnsweringBoxes;

struct WizardSearchRun {
    bool ok = false;
    std::string error;
    int listed = 0;        // rows of the list once the search ended
    double lastRowMs = 0;  // from Next to the last row drawn; 0 without a row
    double cpuMs = -1;     // this thread's CPU time over the same span; -1 unknown
    double peerCpuMs = -1; // the answering process's CPU time from Next to the search's end
    QString status;        // the line under the list
    int messages = 0;      // message boxes shown
};

class WizardSearch {
public:
    WizardSearch(); // the wizard on its welcome page
    ~WizardSearch();
    WizardSearch(const WizardSearch&) = delete;
    WizardSearch& operator=(const WizardSearch&) = delete;

    // Next onto the server list: its search runs to its end (5 s after the last answer).
    // The page stays current until Back(). `peer`: the process that answers (0: none), which
    // `expected` appliances make (the CPU time is taken when that many rows are listed).
    WizardSearchRun Search(pid_t peer = 0, int expected = 0);
    // Back to the welcome page, which ends the page's transport.
    void Back();

private:
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<AnsweringBoxes> m_boxes;
    std::unique_ptr<CAllControlsSheet> m_sheet;
    bool m_bWatching = false; // the list's insertions are timed
    Clock::time_point m_lastRow{};
    int m_nExpected = 0;
    double m_lastRowCpu = -1; // this thread's CPU seconds once the expected rows were listed
};
