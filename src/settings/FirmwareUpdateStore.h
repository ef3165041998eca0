// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the firmware update page writes into the record on Next, for the page and kx20ctl
// alike: the operation, the patch file's name and, when it fits, its path.

#include <QString>
#include <optional>

#include "protocol/ServerSettings.h"
#include "settings/SettingsProfile.h"

// Where the patch file's name begins in its path.
enum class PatchNameStart {
    AfterAnySeparator, // after the last '/' or '\': the page, whose path may be in Windows form
    AfterSlash,        // after the last '/': kx20ctl, which takes the path as Linux names it
};

// Sets operation 4, also when it then refuses. Refused when `patchPath` names no file (empty,
// blanks alone, a path ending in a separator: field "description", kNoPatchFileText) or when
// the file's name does not fit or convert to `codePage` (field "domainName"); the record is
// left as it was otherwise. Accepted: the name goes into domainName, the path into
// description when it fits and converts, and description is emptied when it does not (the
// finish page opens the file by its full path).
std::optional<ProfileProblem> StoreFirmwareUpdate(ServerSettings& record, const QString& patchPath,
                                                  PatchNameStart start, const char* codePage);
