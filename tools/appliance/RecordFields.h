// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings record as named JSON fields: read from the configuration, shown in the trace and
// the state files. The names, kinds and places are the protocol's field table
// (protocol/RecordFields.h); what JSON makes of each kind is the emulator's own. Texts are 8-bit
// bytes (see Text.h).

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "protocol/ServerSettings.h"

// Stores every field named in `fields` into `record`; fields not named keep their bytes. Texts
// are stored with their NUL and leave the bytes after it; a flag takes true/false ("1"/"0") or a
// text; language and operation take integers. Throws std::invalid_argument naming the field
// when a name is unknown, a value has the wrong type, or a text does not fit.
void ApplyRecordFields(const nlohmann::json& fields, ServerSettings& record);

// Every field of the record by name, texts up to their NUL; the password fields shown as "***".
nlohmann::json DescribeRecord(const ServerSettings& record);

// What in `sent` breaks the record's rules where it differs from `own`, the appliance's record
// it was made from: a text field that fills its width with no NUL, a flag other than "1" or "0",
// changed reserved bytes. A field sent back as the appliance has it is never a fault of the
// sender's. No text of a password field is quoted.
std::vector<std::string> RecordProblems(const ServerSettings& sent, const ServerSettings& own);
