// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fields that the pages of each operation write, and how they see them: the page, the
// name the page gives the field (its English label) and whether leading white space is
// removed from typed text. Settings profiles hold exactly these fields; reviews name them so,
// translated in context "OperationFields", like the operation names.

#include <cstdint>
#include <span>
#include <string_view>

#include "settings/FieldInput.h"

struct FieldUse {
    const char* field; // record field name
    const char* page;  // "Local network"
    const char* label; // "Subnet Mask"
    Leading leading;   // texts: Trim, or Keep for a password
};

// In the order of the pages and of their boxes. Setup is operation 0; the service
// operations 1 to 5 borrow setup fields (the flash-card reset none). Other codes: none.
std::span<const FieldUse> FieldsOfOperation(std::int32_t operation);
const FieldUse* FindFieldUse(std::int32_t operation, std::string_view field);

// "setup", "disk mirror and partitions", "backup", "restore", "firmware update",
// "flash-card reset"; nullptr for any other code.
const char* OperationName(std::int32_t operation);
