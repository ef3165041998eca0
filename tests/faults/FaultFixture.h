// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared pieces of the fault tests: one emulated appliance (id 3 at 127.0.0.2, or a configured
// one with a login), a wizard logged in to it through the real server list, the emulator's
// trace, a bounded trigger that acts from the event loop while a wait runs, and counts of the
// test process's descriptors, sockets and threads.

#include <QTimer>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "finish/ApplianceTest.h"
#include "support/SelectAppliance.h"

// Open descriptors (sockets counted apart) and threads of this process.
struct ProcessResources {
    int descriptors = 0;
    int sockets = 0;
    int threads = 0;

    static ProcessResources Now();
    // Success once Now() has the descriptors and sockets of `expected` and no more threads,
    // looked at for up to 2 s: a thread of Qt's or of the runtime may still be ending, or may
    // have ended since `expected` was counted, whereas what the wizard left open stays. On
    // failure names the threads still there.
    static ::testing::AssertionResult SettleAt(const ProcessResources& expected);
    bool Within(const ProcessResources& expected) const;
};
std::ostream& operator<<(std::ostream& out, const ProcessResources& r);

// The emulated appliance of a fault test: what it announces, answers and does wrong.
struct FaultyAppliance {
    nlohmann::json versionText = "SetupVersion-1";
    nlohmann::json results = nlohmann::json::object(); // per operation: code, delayMs
    nlohmann::json faults = nlohmann::json::object();
    std::string user = {};                            // empty: a new appliance (no login dialog)
    std::string password = {};                        // the login a configured appliance accepts
    nlohmann::json record = nlohmann::json::object(); // fields over the base record
};

class FaultTest : public ApplianceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The emulator on this appliance; true once it listens.
    bool Start(const FaultyAppliance& appliance);
    // Runs `act` once from the event loop as soon as `when` holds (checked every 5 ms for at
    // most 30 s), also while a wait of the wizard processes events. True once it ran.
    void When(std::function<bool()> when, std::function<void()> act);
    bool Fired() const { return m_bFired; }

    QTimer m_trigger;
    bool m_bFired = false;
    std::chrono::steady_clock::time_point m_triggerEnd;
};

// The emulator's configuration of one appliance (id 3 at 127.0.0.2).
nlohmann::json FaultConfig(const FaultyAppliance& appliance);

// Chunk faults that hold an acknowledged transfer of 300 chunks for one acknowledgement wait
// once its bar has reached 30: the acknowledgement of chunk 101 is lost once. A trigger on the
// bar then acts while the transfer runs, however fast it goes.
nlohmann::json HoldAtAThird();
