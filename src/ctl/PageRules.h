// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The record kx20ctl sends, as walking the wizard's pages with the profile's values would
// leave it: what each page's boxes would show is built from the profile and handed to that
// page's store, the function its Next calls, over the record the appliance sent at the login.

#include <optional>
#include <string>

#include "protocol/ServerSettings.h"
#include "settings/SettingsProfile.h"

struct RecordToSend {
    ServerSettings record{};
    // The first check a page would fail: the field and the page's warning.
    std::optional<ProfileProblem> problem;
};

// A setup: the profile over the login record (an administrator password for a new
// appliance only), then each setup page's store with the boxes the profile fills (a field it
// does not name keeps the appliance's bytes), for a new appliance the administrator password
// rule, and the language the profile names or else the one the appliance's administration
// path names (English when it names none). Texts are in `codePage`.
RecordToSend SetupRecord(const ServerSettings& login, const SettingsProfile& profile,
                         bool newAppliance, const char* codePage);

// A service operation (1 to 5) with its profile's values through its page's store: the disk
// page's choices and ratios (its defaults where the profile gives none), the shared folder
// page's five boxes (empty where the profile gives none), the firmware update page's patch file
// (its full path `patchPath`, the package chosen for it; the record carries the name, and the
// path when it fits), or nothing for the flash-card reset.
RecordToSend ServiceRecord(const ServerSettings& login, const SettingsProfile& profile,
                           int operation, const std::string& patchPath, const char* codePage);
