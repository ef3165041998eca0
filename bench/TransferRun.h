// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One measured transfer: its wall time, and where the time went.
struct TransferRun {
    bool ok = false;
    std::string error;
    double seconds = 0;
    double selfCpu = -1; // CPU time of the sending side and of the answering one; -1 unknown
    double peerCpu = -1;
    // System calls of each side, in a run that counts them.
    std::optional<std::uint64_t> selfCalls;
    std::optional<std::uint64_t> peerCalls;
    // The finish page: how often its status line was painted with the transfer; -1 elsewhere.
    int paintings = -1;
};
