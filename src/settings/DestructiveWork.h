// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The question Finish asks before it starts work on the appliance that cannot be undone: a
// flash-card reset, a disk service that cleans the disk or divides it anew, a firmware update.

#include <QString>
#include <optional>

#include "protocol/ServerSettings.h"

// The question for the record about to be sent, in plain words (in the language of the
// installed translators), or nothing when the work destroys nothing. An update names its
// firmware file, which the record carries in domainName, in `codePage`.
std::optional<QString> DestructiveQuestion(const ServerSettings& settings, const char* codePage);
