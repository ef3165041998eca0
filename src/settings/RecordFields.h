// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The record's field table lives with the record in the protocol library; this name of it
// stays for the settings code that includes it from here.
#include "protocol/RecordFields.h"
