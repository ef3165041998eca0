// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings kx20ctl sends: the profile of --settings with the fields of --set over it, read
// and checked by the rules of the wizard's profiles and pages (the same words).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "ctl/CtlOptions.h"
#include "settings/SettingsProfile.h"

class CtlProfileSource {
public:
    // Reads and checks --settings (once). False, with `error`, when the file cannot be read or
    // is no profile the pages would take.
    bool Load(const CtlOptions& options, std::string& error);

    // The profile for `mode` (service: of `operation`). `number`: the value of {n} in --set
    // values (--each-new), nothing to leave {n} as it is. Nothing, and `error` naming the file
    // or --set and the field, when the pages would refuse it.
    std::optional<SettingsProfile> Profile(ProfileMode mode, int operation,
                                           std::optional<int> number, std::string& error) const;

    // True when the settings file can be read by others than its owner and holds a password.
    bool SecretsExposed() const { return m_bExposed; }

private:
    const CtlOptions* m_options = nullptr;
    std::optional<nlohmann::ordered_json> m_doc; // the file's document
    SettingsProfile m_own;                       // the file's profile, read alone
    bool m_bExposed = false;
};

// `text` with every "{n}" replaced by `number`.
std::string WithNumber(std::string text, int number);
