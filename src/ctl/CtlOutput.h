// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What kx20ctl prints on standard output: tables for people, JSON for scripts.

#include <nlohmann/json.hpp>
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

// The record as named fields, passwords left out (the text marks them hidden). The language
// bytes of a record read at the login carry the login's result, so they are left out too.
std::string RecordTable(const ServerSettings& record);
CtlJson RecordJson(const ServerSettings& record);

// What will change: field, page, before, after (passwords only as changed).
std::string ChangesText(const std::vector<FieldChange>& changes);
CtlJson ChangesJson(const std::vector<FieldChange>& changes);

// Prints `text` on standard output, or `json` (two-space indent) with --json.
void PrintOut(bool asJson, const std::string& text, const CtlJson& json);
