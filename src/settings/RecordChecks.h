// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tests the setup and service pages make of the values they stored, when Next is pressed:
// required texts and the address rule, each with the page's warning. A page shows the
// warning of the first test that fails; the command-line tool and settings profiles make the
// same tests with the same words.

#include <QtGlobal>
#include <span>

#include "protocol/ServerSettings.h"

struct RecordCheck {
    const char* field;   // the record field tested
    const char* message; // the page's warning when the test fails, in English (context
                         // "RecordChecks")
    bool (*passes)(const ServerSettings& record);
};

// Each page's tests in the order it makes them. A test of a field that the page stores only
// under a condition (the DHCP server on, a fixed Internet address) passes when it is off.
std::span<const RecordCheck> HostInformationChecks(); // computer and domain name required
std::span<const RecordCheck> LocalNetworkChecks();    // LAN address, mask, gateway, DHCP range
std::span<const RecordCheck> InternetAddressChecks(); // DNS servers, fixed Internet address
std::span<const RecordCheck> ShareChecks();           // backup and restore: the shared folder

// The firmware update page's warning when no patch file is named.
inline constexpr const char* kNoPatchFileText =
    QT_TRANSLATE_NOOP("RecordChecks", "Please input the patch file.\n");

// The first test of `checks` that `record` fails, or nullptr when it passes them all.
const RecordCheck* FirstFailedCheck(std::span<const RecordCheck> checks,
                                    const ServerSettings& record);
