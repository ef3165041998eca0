// SPDX-License-Identifier: GPL-3.0-or-later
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

// The emulator's "rawHex" of a whole record image in which neighbouring bytes differ (and
// none is zero), so a byte that is not passed on unchanged shows. `seed` varies the image.
std::string DistinctRecordHex(int seed);

// The record of a new appliance over DistinctRecordHex(`seed`) with every field the setup pages
// store given a value they accept as it stands (host name "" makes the appliance new); a test
// changes the fields it is about.
nlohmann::json SetupPagesRecord(int seed);

class ApplianceTest : public FinishTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the emulator with `config`, tracing every datagram.
    bool Start(const nlohmann::json& config);
    // Stops it and expects no protocol violation.
    void StopEmulator();
    // Stops it and expects no protocol violation but those naming `violation`.
    void StopEmulatorAllowing(const std::string& violation);
    // A wizard of the mode moved onto the server list, whose discovery finds the appliance.
    void OpenWizard(bool service);
    // Chooses the one row and presses Next, answering the login dialog of a configured
    // appliance with these texts (nothing when `user` is null).
    void ChooseAndNext(const char* user = nullptr, const char* password = nullptr);
    // Both of the above, and the page after the list is current with no message shown.
    void LogIn(bool service, const char* user = nullptr, const char* password = nullptr);
    // From the host page of a new appliance to the finish page of a setup: a host name and an
    // administrator password typed, everything else as the appliance reported it.
    void WalkSetupToFinish();
    // Presses Finish and expects the success message alone; then stops the emulator and
    // expects `package` as package `number` of appliance 3.
    void FinishAndExpectPackage(const std::string& package, int number);
    // The trace lines of the datagrams the emulator received of this kind.
    std::vector<nlohmann::json> Received(const std::string& kind);

    std::optional<EmulatorProcess> m_emulator;
};
