// SPDX-License-Identifier: GPL-3.0-or-later
// The message shown for the appliance's result code, by operation and service item.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "protocol/ResultText.h"
#include "protocol/ServerSettings.h"

namespace {

// Checks how an operation, a service item and a result code become the message shown to the user:
// its text, its title and its icon. A table pairs input triples with the expected message, and one
// loop passes them to ResultMessageFor. Small helpers build the expected values: success, a
// failure with a fixed text, and the fallback that quotes the code. A second test calls
// ComposeBackupError directly, which builds the text listing directories and archives for backup
// and restore codes.
constexpr const char* kComplete = "          Complete !!!          ";

// The optional is filled even when the text is empty, so Err("") expects a message without words,
// which differs from no message at all.
std::optional<ResultMessage> Err(const std::string& text)
{
    return ResultMessage{text, "Error", ResultIcon::Stop};
}

// Carries the same text the test passes as the last argument of ResultMessageFor, so the success
// cases also show that the caller's text comes back unchanged.
const std::optional<ResultMessage> kSuccess =
    ResultMessage{kComplete, "Information", ResultIcon::Information};
// A failure without a text of its own.
std::optional<ResultMessage> Unknown(std::int32_t code)
{
    // The number keeps its sign: code -1 must read "error -1".
    return Err("The appliance reported error " + std::to_string(code) +
               ". The operation may not have been carried out.");
}

// Bits 0 to 2 of a backup code stand for /home1 to /home3 in this line, bits 4 to 6 for the three
// archives in the next. Code 25 is 16 + 8 + 1, so it gives both lines for number 1.
const std::string kMount1 = " The backed up directory (/home1) mount error!\n";
const std::string kArchive1 =
    " The backed up files ( home1.tgz) cannot be found in the shared folder\n";
const std::string kAllBits = " The backed up directory (/home1 /home2 /home3) mount error!\n"
                             " The backed up files ( home1.tgz home2.tgz home3.tgz) cannot be "
                             "found in the shared folder\n";

TEST(ResultText, MessageByOperationItemAndCode)
{
    struct Case {
        std::int32_t operation;
        int item;
        std::int32_t code;
        std::optional<ResultMessage> message;
    };
    // Bit 3 decides whether a backup code is composed from parts: 9 (8 + 1) is, while 17 (16 + 1)
    // and 256 lack it and get the general text. In -1 every bit is set, yet it reads like 127, as
    // bit 7 adds nothing. Item 4 outweighs the operation: disk service with item 4 gets a DOC
    // text, flash reset with item 0 only the fallback.
    const Case cases[] = {
        // Setup and disk service: success, otherwise the code.
        {kOpSetup, 0, 0, kSuccess},
        {kOpSetup, 0, 1, Unknown(1)},
        {kOpSetup, 0, -1, Unknown(-1)},
        {kOpDiskService, 0, 0, kSuccess},
        {kOpDiskService, 0, 3, Unknown(3)},
        // Backup and restore.
        {kOpBackup, 1, 0, kSuccess},
        {kOpBackup, 1, 1, Err("Cannot backup/restore to specified machine !")},
        {kOpBackup, 1, 2, Err("Incorrect IP !")},
        {kOpRestore, 2, 3, Err("Cannot find the backup/restore shared folder !")},
        {kOpRestore, 2, 4, Err("Incorrect username and password !")},
        {kOpBackup, 1, 5, Err("Unknown error during backup/restore !")},
        {kOpBackup, 1, 6, Err("Cannot backup files to a read-only shared folder !")},
        {kOpBackup, 1, 7, Err("Unknown error during backup/restore !")},
        {kOpBackup, 1, 17, Err("Unknown error during backup/restore !")}, // no bit 3
        {kOpBackup, 1, 8, Err("")},                                       // bit 3 alone
        {kOpRestore, 2, 25, Err(kMount1 + kArchive1)},
        {kOpBackup, 1, 9, Err(kMount1)},
        {kOpBackup, 1, 24, Err(kArchive1)},
        {kOpBackup, 1, 127, Err(kAllBits)},
        {kOpBackup, 1, 0x108, Err("")}, // only the low byte names the parts
        {kOpBackup, 1, -1, Err(kAllBits)},
        {kOpBackup, 1, 256, Err("Unknown error during backup/restore !")},
        // Firmware update: 6 and above is success too, negative has no text of its own.
        {kOpFirmwareUpdate, 3, 0, kSuccess},
        {kOpFirmwareUpdate, 3, 1, Err("Can not find configuration file (setup.conf) !")},
        {kOpFirmwareUpdate, 3, 2, Err("Can not open config file !")},
        {kOpFirmwareUpdate, 3, 3, Err("Version Error !")},
        {kOpFirmwareUpdate, 3, 4, Err("Copyright Error !")},
        {kOpFirmwareUpdate, 3, 5, Err("tar extract failure !")},
        {kOpFirmwareUpdate, 3, 6, kSuccess},
        {kOpFirmwareUpdate, 3, 7, kSuccess},
        {kOpFirmwareUpdate, 3, -1, Unknown(-1)},
        // Flash-card reset: by the service item, not the code in the record.
        {kOpFlashReset, 4, 0, kSuccess},
        {kOpFlashReset, 4, 1, Err("DOC reset password failure !")},
        {kOpFlashReset, 4, 2, Err("DOC reset shadow password failure")},
        {kOpFlashReset, 4, 3, Err("DOC reset samba password failure !")},
        {kOpFlashReset, 4, 4, Err("DOC reset dataBase failure !")},
        {kOpFlashReset, 4, 5, Err("DOC update failure !")},
        {kOpFlashReset, 4, 255, Err("DOC update failure with unknown reason !")},
        {kOpFlashReset, 4, 6, Unknown(6)},
        {kOpFlashReset, 4, -1, Unknown(-1)},
        {kOpDiskService, 4, 1, Err("DOC reset password failure !")},
        {kOpFlashReset, 0, 1, Unknown(1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultMessageFor(c.operation, c.item, c.code, kComplete), c.message)
            << "operation " << c.operation << " item " << c.item << " code " << c.code;
}

TEST(ResultText, ComposedTextReaches152Characters)
{
    EXPECT_EQ(ComposeBackupError(127).size(), 152u);
    EXPECT_EQ(ComposeBackupError(8), "");
    // 2 | 4 | 32 lacks bit 3 and is still composed, so that test belongs to the caller. The blank
    // after the parenthesis shows that /home2 and /home3 bring their own leading blank, while
    // /home1 has none.
    EXPECT_EQ(ComposeBackupError(2 | 4 | 32),
              " The backed up directory ( /home2 /home3) mount error!\n"
              " The backed up files ( home2.tgz) cannot be found "
              "in the shared folder\n");
}

} // namespace
