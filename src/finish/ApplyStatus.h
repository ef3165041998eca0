// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The line below the finish page's progress bar: what the apply sequence is doing, in words.

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>

// "Sending the package: 45 % (1.13 MiB of 2.50 MiB), about 12 s left." The time is left out
// while it cannot be estimated.
QString TransferStatus(std::int64_t sent, std::int64_t total,
                       std::optional<std::chrono::seconds> left);

// "Waiting for the appliance: 1:05 of at most 13 minutes." with the wait's limit when it has
// one, and a second line: for work that takes long (disk and firmware) that it does, else that
// the appliance is applying the settings. Two lines of the page's width at most.
QString WaitStatus(std::chrono::seconds elapsed, std::optional<std::chrono::seconds> limit,
                   bool lengthy);

// How long the wait for the result of `operation` lasts at most; nothing when it has no limit.
std::optional<std::chrono::seconds> ResultWaitLimit(std::int32_t operation);

// The question of Cancel once the settings were sent: the appliance may be applying them.
QString CancelAfterSendingText();

// After an error result or a failed transfer: the page stays for another try.
QString RetryStatus();

// Estimates the time a transfer still needs from its rate so far.
class TransferClock {
public:
    using Clock = std::chrono::steady_clock;

    void Start(Clock::time_point now) { m_start = now; }
    // Nothing while less than a second has passed or nothing was sent: a rate from a moment's
    // burst would promise too much.
    std::optional<std::chrono::seconds> Left(std::int64_t sent, std::int64_t total,
                                             Clock::time_point now) const;

private:
    Clock::time_point m_start{};
};
