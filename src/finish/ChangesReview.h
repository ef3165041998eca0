// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Review changes…" on the finish page: a table of every setting whose value will differ from
// what the appliance sent at the login, with both values; passwords only as changed.

#include "platform/CTableBox.h"
#include "protocol/ServerSettings.h"

// The box's content for these records, texts read in `codePage`.
TableBoxContent ChangesReview(const ServerSettings& received, const ServerSettings& toSend,
                              const char* codePage);
