#pragma once

// Finish-page tests against a real emulated appliance: the emulator runs in the test's private
// network namespace, and the wizard finds it by the loopback broadcast and logs in through the
// real server list (and login dialog).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "finish/FinishFixture.h"
#include "support/EmulatorProcess.h"

class ApplianceTest : public FinishTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the emulator with `config`, tracing every datagram.
    bool Start(const nlohmann::json& config);
    // Stops it and expects no protocol violation.
    void StopEmulator();
    // Opens a wizard of the mode, lists the one appliance and chooses it; a configured one is
    // logged in to with `user` and `password`. Ends on the page after the server list.
    void ChooseTheOnlyAppliance(bool service, const char* user = nullptr,
                                const char* password = nullptr);
    // The trace lines of the datagrams the emulator received of this kind.
    std::vector<nlohmann::json> Received(const std::string& kind);

    std::optional<EmulatorProcess> m_emulator;
};
