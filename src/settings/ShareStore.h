// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The backup and restore pages: the shared folder (its computer's name and address, the
// folder's name) and the account for it, in fields borrowed from the setup record. Their
// boxes are the fields of the operation (FieldsOfOperation), in that order.

#include <cstdint>

#include "settings/PageStore.h"

// Next under `operation` (backup or restore), set first also when the page then stays: every
// box's text (the password exactly as typed, the others without their leading white space),
// then the shared folder's tests.
StoreOutcome StoreShare(std::int32_t operation, const BoxInputs& boxes,
                        const ServerSettings& record, const char* codePage);
