// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bound --timeout puts on a whole command, from its start: once it has passed, every
// wait of the transport ends at once (the protocol's own waits stay as they are), and each
// step tells its caller that the time ran out.

#include <chrono>
#include <optional>
#include <string>

#include "ctl/ExitStatus.h"

class CComm;

class Deadline {
public:
    // `seconds`: the bound; nothing for none. The clock starts here.
    explicit Deadline(std::optional<double> seconds);

    bool Bounded() const { return m_end.has_value(); }
    bool Expired() const;
    // "30 s", "0.5 s".
    std::string Limit() const;

    // Status 3: "the time ran out (--timeout 30 s) `what`", which says where and what was sent.
    CtlFailure RanOut(const std::string& what) const;

    // Ends the transport's current wait (its exchange) as soon as the bound has passed.
    void Watch(CComm& comm) const;

private:
    using Clock = std::chrono::steady_clock;
    std::optional<double> m_seconds;
    std::optional<Clock::time_point> m_end;
};
