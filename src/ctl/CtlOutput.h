// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What kx20ctl prints on standard output: tables for people, JSON for scripts.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "protocol/ApplianceSearch.h"
#include "protocol/ServerSettings.h"
#include "settings/RecordChanges.h"

class CtlNetwork;

using CtlJson = nlohmann::ordered_json;

// Columns aligned by their widest cell (in characters), two blanks apart.
std::string TableText(const std::vector<std::string>& header,
                      const std::vector<std::vector<std::string>>& rows);

// The list's row and object of an appliance: identifier, host name, description, new or
// configured, address, interface, hardware address, version.
std::vector<std::string> ApplianceHeader();
std::vector<std::string> ApplianceRow(const FoundAppliance& appliance, const CtlNetwork& network);
CtlJson ApplianceJson(const FoundAppliance& appliance, const CtlNetwork& network);

// The record as named fields, passwords hidden. The language bytes of a record read at the
// login carry the login's result, so the text leaves them out and the JSON has null. The JSON
// tells of a password whether one is set; a configured appliance reports no administrator
// password (null).
std::string RecordTable(const ServerSettings& record);
CtlJson RecordJson(const ServerSettings& record, bool newAppliance);

// A value of a record field in JSON: null when not reported, a boolean, a number, a text, or
// {"set": true} for a password.
CtlJson ValueJson(const FieldValue& value);

// What will change for `operation` (see CtlChanges): for a setup field, page, before, after
// (passwords only as changed); for a service operation each of its own fields by its label
// with the value sent. The JSON names each change by its record field (`field`, as --set and
// profiles name it) and by `meaning`, the operation's own name for it.
std::string ChangesText(const std::vector<FieldChange>& changes, std::int32_t operation);
CtlJson ChangesJson(const std::vector<FieldChange>& changes, std::int32_t operation);

// The "result" object of a command's JSON: its exit status, its message and the appliance's
// result code (null when there is none).
CtlJson ResultJson(int status, const std::string& message, std::optional<std::int32_t> code);

// Prints `text` on standard output, or `json` (two-space indent) with --json.
void PrintOut(bool asJson, const std::string& text, const CtlJson& json);
