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

#include "finish/FinishFixture.h"
#include "support/EmulatorProcess.h"

// Open descriptors (sockets counted apart) and threads of this process.
struct ProcessResources {
    int descriptors = 0;
    int sockets = 0;
    int threads = 0;

    static ProcessResources Now();
    bool operator==(const ProcessResources&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ProcessResources& r);

struct ApplianceSpec {
    nlohmann::json versionText = "SetupVersion-1";
    nlohmann::json results = nlohmann::json::object(); // per operation: code, delayMs
    nlohmann::json faults = nlohmann::json::object();
    std::string user = {};                            // empty: a new appliance (no login dialog)
    std::string password = {};                        // the login a configured appliance accepts
    nlohmann::json record = nlohmann::json::object(); // fields over the base record
};

class FaultTest : public FinishTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The emulator on this appliance; true once it listens.
    bool Start(const ApplianceSpec& spec);
    // Stops the emulator (when running) and expects no protocol violation.
    void StopEmulator();

    // A wizard of the mode moved onto the server list, whose discovery finds the appliance.
    void OpenWizard(bool service);
    // Chooses the one row and presses Next, answering the login dialog of a configured
    // appliance with these texts (nothing when `user` is null).
    void ChooseAndNext(const char* user = nullptr, const char* password = nullptr);
    // Both of the above, and the page after the list is current.
    void LogIn(bool service, const char* user = nullptr, const char* password = nullptr);

    // The trace lines of datagrams the emulator received of this kind.
    std::vector<nlohmann::json> Received(const std::string& kind);
    // Runs `act` once from the event loop as soon as `when` holds (checked every 5 ms for at
    // most 30 s), also while a wait of the wizard processes events. True once it ran.
    void When(std::function<bool()> when, std::function<void()> act);
    bool Fired() const { return m_bFired; }

    std::optional<EmulatorProcess> m_emulator;
    QTimer m_trigger;
    bool m_bFired = false;
    std::chrono::steady_clock::time_point m_triggerEnd;
};

// The emulator's configuration of one appliance (id 3 at 127.0.0.2).
nlohmann::json FaultConfig(const ApplianceSpec& spec);
