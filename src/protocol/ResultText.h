// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The message box that reports the appliance's answer to the settings message.

#include <cstdint>
#include <string>
#include <string_view>

enum class ResultIcon { Stop, Information };

struct ResultMessage {
    std::string text;
    std::string caption; // "Error" or "Information"
    ResultIcon icon = ResultIcon::Stop;

    bool operator==(const ResultMessage&) const = default;
};

// The service item that chooses the flash-card reset.
inline constexpr int kFlashResetItem = 4;

// The message for a result code of an operation. Code 0 is success for every operation and
// shows successText (the wizard's IDS_COMPLETE) as information; other codes are read by the
// operation's table: backup and restore (2, 3), firmware update (4), and for any other
// operation the flash-card reset table when serviceItem is 4. A code without a text of its
// own is an error shown with UnknownErrorText.
ResultMessage ResultMessageFor(std::int32_t operation, int serviceItem, std::int32_t code,
                               std::string_view successText);

// "The appliance reported error <code>. The operation may not have been carried out."
std::string UnknownErrorText(std::int32_t code);

// The backup/restore error composed from the bits of the code's low byte: the directories
// that failed to mount (bits 0-2) and the archives not found (bits 4-6). May be empty.
std::string ComposeBackupError(std::int32_t code);
