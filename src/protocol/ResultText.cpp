// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/ResultText.h"

#include <optional>
#include <string>
#include <utility>

#include "protocol/ServerSettings.h"
#include "protocol/UserText.h"

namespace {

// An error with a text composed for it.
ResultMessage Error(std::string text)
{
    return {std::move(text), UserText("ResultText", "Error"), ResultIcon::Stop};
}

// An error with one of the fixed texts marked below.
ResultMessage Error(const char* fixedText)
{
    return Error(UserText("ResultText", fixedText));
}

ResultMessage Success(std::string_view successText)
{
    return {std::string(successText), UserText("ResultText", "Information"),
            ResultIcon::Information};
}

// Appends `sentence`, a pattern whose %1 stands for the names of the set bits among the three
// from `firstBit`, when any of those bits is set.
void AppendBitNames(std::string& text, unsigned bits, unsigned firstBit, const char* sentence,
                    const char* const (&names)[3])
{
    if (((bits >> firstBit) & 7u) == 0)
        return;
    std::string set;
    for (unsigned i = 0; i < 3; ++i)
        if ((bits >> (firstBit + i)) & 1u)
            set += names[i];
    text += FillText(UserText("ResultText", sentence), {set});
}

ResultMessage BackupRestoreResult(std::int32_t code)
{
    static const char* const kTexts[] = {
        USER_TEXT_NOOP("ResultText", "Cannot backup/restore to specified machine !"),
        USER_TEXT_NOOP("ResultText", "Incorrect IP !"),
        USER_TEXT_NOOP("ResultText", "Cannot find the backup/restore shared folder !"),
        USER_TEXT_NOOP("ResultText", "Incorrect username and password !"),
        USER_TEXT_NOOP("ResultText", "Unknown error during backup/restore !"),
        USER_TEXT_NOOP("ResultText", "Cannot backup files to a read-only shared folder !"),
    };
    if (code >= 1 && code <= 6)
        return Error(kTexts[code - 1]);
    if (static_cast<std::uint32_t>(code) & 8u)
        return Error(ComposeBackupError(code));
    return Error(USER_TEXT_NOOP("ResultText", "Unknown error during backup/restore !"));
}

std::optional<ResultMessage> FirmwareResult(std::int32_t code, std::string_view successText)
{
    static const char* const kTexts[] = {
        USER_TEXT_NOOP("ResultText", "Can not find configuration file (setup.conf) !"),
        USER_TEXT_NOOP("ResultText", "Can not open config file !"),
        USER_TEXT_NOOP("ResultText", "Version Error !"),
        USER_TEXT_NOOP("ResultText", "Copyright Error !"),
        USER_TEXT_NOOP("ResultText", "tar extract failure !"),
    };
    if (code >= 1 && code <= 5)
        return Error(kTexts[code - 1]);
    if (code >= 6)
        return Success(successText);
    return std::nullopt; // negative: no text of its own
}

std::optional<ResultMessage> FlashResetResult(std::int32_t code)
{
    static const char* const kTexts[] = {
        USER_TEXT_NOOP("ResultText", "DOC reset password failure !"),
        USER_TEXT_NOOP("ResultText", "DOC reset shadow password failure"),
        USER_TEXT_NOOP("ResultText", "DOC reset samba password failure !"),
        USER_TEXT_NOOP("ResultText", "DOC reset dataBase failure !"),
        USER_TEXT_NOOP("ResultText", "DOC update failure !"),
    };
    if (code >= 1 && code <= 5)
        return Error(kTexts[code - 1]);
    if (code == 255)
        return Error(USER_TEXT_NOOP("ResultText", "DOC update failure with unknown reason !"));
    return std::nullopt;
}

} // namespace

std::string ComposeBackupError(std::int32_t code)
{
    static const char* const kDirectories[] = {"/home1", " /home2", " /home3"};
    static const char* const kArchives[] = {" home1.tgz", " home2.tgz", " home3.tgz"};
    const unsigned lowByte = static_cast<std::uint32_t>(code) & 0xFFu;
    std::string text;
    AppendBitNames(text, lowByte, 0,
                   USER_TEXT_NOOP("ResultText", " The backed up directory (%1) mount error!\n"),
                   kDirectories);
    AppendBitNames(
        text, lowByte, 4,
        USER_TEXT_NOOP("ResultText",
                       " The backed up files (%1) cannot be found in the shared folder\n"),
        kArchives);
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
    return FillText(UserText("ResultText", "The appliance reported error %1. The operation may not "
                                           "have been carried out."),
                    {std::to_string(code)});
}
