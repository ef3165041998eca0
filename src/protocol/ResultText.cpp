// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/ResultText.h"

#include <optional>
#include <string>
#include <utility>

#include "protocol/ServerSettings.h"

namespace {

// Turns the result code of an appliance operation into the text, caption and icon of a message
// box. ResultMessageFor settles code 0 first and passes other codes to the table that fits the
// operation or the service item. A table without a text for the code returns nothing, and
// UnknownErrorText then fills the gap, so a code is never dropped silently. No state is kept
// between calls: the tables are constant and each call builds its own strings.
ResultMessage Error(std::string text)
{
    return {std::move(text), "Error", ResultIcon::Stop};
}

ResultMessage Success(std::string_view successText)
{
    return {std::string(successText), "Information", ResultIcon::Information};
}

// Appends `open`, the names of the set bits among the three from `firstBit`, and `close`,
// when any of those bits is set.
void AppendBitNames(std::string& text, unsigned bits, unsigned firstBit, const char* open,
                    const char* const (&names)[3], const char* close)
{
    // The mask keeps three bits after the shift, so a group without a set bit adds neither its
    // opening nor its closing text. With bits 0x05 and firstBit 0, the first and third names are
    // added.
    if (((bits >> firstBit) & 7u) == 0)
        return;
    text += open;
    for (unsigned i = 0; i < 3; ++i)
        if ((bits >> (firstBit + i)) & 1u)
            text += names[i];
    text += close;
}

ResultMessage BackupRestoreResult(std::int32_t code)
{
    static const char* const kTexts[] = {
        "Cannot backup/restore to specified machine !",
        "Incorrect IP !",
        "Cannot find the backup/restore shared folder !",
        "Incorrect username and password !",
        "Unknown error during backup/restore !",
        "Cannot backup files to a read-only shared folder !",
    };
    // Codes 1 to 6 are plain numbers, not bit sets: 3 means the missing shared folder, not bits 0
    // and 1. All of them lie below 8, so they cannot collide with the test that follows.
    if (code >= 1 && code <= 6)
        return Error(kTexts[code - 1]);
    // Bit 3 marks a code whose other bits name the failures. Code 25 (8 + 16 + 1) reports /home1
    // as not mounted and home1.tgz as not found. Code 16 lacks bit 3, so it gets the general text
    // below.
    if (static_cast<std::uint32_t>(code) & 8u)
        return Error(ComposeBackupError(code));
    return Error("Unknown error during backup/restore !");
}

std::optional<ResultMessage> FirmwareResult(std::int32_t code, std::string_view successText)
{
    static const char* const kTexts[] = {
        "Can not find configuration file (setup.conf) !",
        "Can not open config file !",
        "Version Error !",
        "Copyright Error !",
        "tar extract failure !",
    };
    if (code >= 1 && code <= 5)
        return Error(kTexts[code - 1]);
    // For a firmware update the codes from 6 up count as success, unlike in the other tables,
    // where a nonzero code is never good news.
    if (code >= 6)
        return Success(successText);
    return std::nullopt; // negative: no text of its own
}

std::optional<ResultMessage> FlashResetResult(std::int32_t code)
{
    static const char* const kTexts[] = {
        "DOC reset password failure !",
        "DOC reset shadow password failure",
        "DOC reset samba password failure !",
        "DOC reset dataBase failure !",
        "DOC update failure !",
    };
    if (code >= 1 && code <= 5)
        return Error(kTexts[code - 1]);
    // Codes 6 to 254, those above 255 and negative ones have no entry here and leave the wording
    // to the caller.
    if (code == 255)
        return Error("DOC update failure with unknown reason !");
    return std::nullopt;
}

} // namespace

std::string ComposeBackupError(std::int32_t code)
{
    // The blanks inside the names are the only separators, since AppendBitNames puts nothing
    // between them.
    static const char* const kDirectories[] = {"/home1", " /home2", " /home3"};
    static const char* const kArchives[] = {" home1.tgz", " home2.tgz", " home3.tgz"};
    const unsigned lowByte = static_cast<std::uint32_t>(code) & 0xFFu;
    std::string text;
    AppendBitNames(text, lowByte, 0, " The backed up directory (", kDirectories,
                   ") mount error!\n");
    AppendBitNames(text, lowByte, 4, " The backed up files (", kArchives,
                   ") cannot be found in the shared folder\n");
    return text;
}

ResultMessage ResultMessageFor(std::int32_t operation, int serviceItem, std::int32_t code,
                               std::string_view successText)
{
    // Must come before the tables: none of them knows 0, so a success would end up as an error
    // there.
    if (code == 0)
        return Success(successText);
    if (operation == kOpBackup || operation == kOpRestore)
        return BackupRestoreResult(code);
    std::optional<ResultMessage> message;
    // The operation outranks the service item: a firmware update uses its own table even when
    // serviceItem is kFlashResetItem.
    if (operation == kOpFirmwareUpdate)
        message = FirmwareResult(code, successText);
    else if (serviceItem == kFlashResetItem)
        message = FlashResetResult(code);
    // A failure without a text of its own (every code of a setup or disk service) is still
    // reported, so that it never passes for success.
    return message ? *message : Error(UnknownErrorText(code));
}

std::string UnknownErrorText(std::int32_t code)
{
    return "The appliance reported error " + std::to_string(code) +
           ". The operation may not have been carried out.";
}
