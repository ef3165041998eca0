// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What kx20ctl shows will change: for a setup, the fields that differ from what the appliance
// reported; for a service operation, the operation's own fields with the values sent. A
// service operation borrows setup fields of the record for its values (the disk service's
// partition ratios travel in hostName, localIp and subnetMask), so those are named by their
// meaning, and their value before is none the appliance reports.

#include <cstdint>
#include <string_view>
#include <vector>

#include "protocol/ServerSettings.h"
#include "settings/RecordChanges.h"

struct FieldMeaning {
    const char* name; // "usersRatio"; for a setup, the field's own name
    bool ratio;       // a partition ratio: a decimal number carried as text
};

// The name of `field` in `operation`.
FieldMeaning MeaningOf(std::int32_t operation, std::string_view field);

// True for the service operations (1 to 5), whose changes are their own fields.
bool ShowsOperationFields(std::int32_t operation);

// The changes of sending `toSend` after the login brought `login`, texts in `codePage`.
std::vector<FieldChange> CtlChanges(const ServerSettings& login, const ServerSettings& toSend,
                                    const char* codePage);
