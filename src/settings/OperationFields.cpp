// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/OperationFields.h"

#include <QtGlobal>

#include "protocol/ServerSettings.h"

namespace {

// One-letter names keep each table row below on a single line.
constexpr Leading T = Leading::Trim;
constexpr Leading K = Leading::Keep;

constexpr const char* kHost = QT_TRANSLATE_NOOP("OperationFields", "Host information");
constexpr const char* kLan = QT_TRANSLATE_NOOP("OperationFields", "Local network");
constexpr const char* kIsp = QT_TRANSLATE_NOOP("OperationFields", "ISP dial-up");
constexpr const char* kInternet = QT_TRANSLATE_NOOP("OperationFields", "Internet address");

const FieldUse kSetup[] = {
    {"hostName", kHost, QT_TRANSLATE_NOOP("OperationFields", "Computer Name"), T},
    {"domainName", kHost, QT_TRANSLATE_NOOP("OperationFields", "Domain Name"), T},
    {"workgroup", kHost, QT_TRANSLATE_NOOP("OperationFields", "Workgroup"), T},
    {"description", kHost, QT_TRANSLATE_NOOP("OperationFields", "Description"), T},
    {"localIp", kLan, QT_TRANSLATE_NOOP("OperationFields", "Local IP Address"), T},
    {"subnetMask", kLan, QT_TRANSLATE_NOOP("OperationFields", "Subnet Mask"), T},
    {"gateway", kLan, QT_TRANSLATE_NOOP("OperationFields", "Gateway"), T},
    {"dhcpFlag", kLan, QT_TRANSLATE_NOOP("OperationFields", "Enable DHCP"), T},
    {"dhcpStart", kLan, QT_TRANSLATE_NOOP("OperationFields", "Starting IP Address"), T},
    {"dhcpEnd", kLan, QT_TRANSLATE_NOOP("OperationFields", "Ending IP Address"), T},
    {"dhcpLease", kLan, QT_TRANSLATE_NOOP("OperationFields", "Lease Time"), T},
    {"dialUpFlag", kIsp,
     QT_TRANSLATE_NOOP("OperationFields", "Connect ISP by using a modem dial up"), T},
    {"ispUser", kIsp, QT_TRANSLATE_NOOP("OperationFields", "User Name"), T},
    {"ispPassword", kIsp, QT_TRANSLATE_NOOP("OperationFields", "Password"), K},
    {"ispPhone", kIsp, QT_TRANSLATE_NOOP("OperationFields", "Telephone Number"), T},
    {"fixedIpFlag", kInternet, QT_TRANSLATE_NOOP("OperationFields", "Fixed Internet IP Address"),
     T},
    {"internetIp", kInternet, QT_TRANSLATE_NOOP("OperationFields", "Internet IP Address"), T},
    {"internetMask", kInternet, QT_TRANSLATE_NOOP("OperationFields", "Subnet Mask"), T},
    {"ispGateway", kInternet, QT_TRANSLATE_NOOP("OperationFields", "Gateway"), T},
    {"primaryDns", kInternet, QT_TRANSLATE_NOOP("OperationFields", "Primary DNS"), T},
    {"secondaryDns", kInternet, QT_TRANSLATE_NOOP("OperationFields", "Secondary DNS"), T},
    {"adminPassword", QT_TRANSLATE_NOOP("OperationFields", "Administrator's password"),
     QT_TRANSLATE_NOOP("OperationFields", "Password"), K},
    {"language", QT_TRANSLATE_NOOP("OperationFields", "Language"),
     QT_TRANSLATE_NOOP("OperationFields", "Language"), T},
    {"adminPath", QT_TRANSLATE_NOOP("OperationFields", "Language"),
     QT_TRANSLATE_NOOP("OperationFields", "Administration path"), T},
};

constexpr const char* kDisk = QT_TRANSLATE_NOOP("OperationFields", "Disk mirror");
const FieldUse kDiskService[] = {
    {"mirrorFlag", kDisk, QT_TRANSLATE_NOOP("OperationFields", "RAID-1 disk mirror"), T},
    {"cleanDiskFlag", kDisk, QT_TRANSLATE_NOOP("OperationFields", "Clean the hard disk"), T},
    {"hostName", kDisk, QT_TRANSLATE_NOOP("OperationFields", "Users Space"), T},
    {"localIp", kDisk, QT_TRANSLATE_NOOP("OperationFields", "Mail Storage"), T},
    {"subnetMask", kDisk, QT_TRANSLATE_NOOP("OperationFields", "Web Publish"), T},
};

// Backup and restore: the shared folder, its computer and the account for it.
constexpr const char* kShare = QT_TRANSLATE_NOOP("OperationFields", "Shared folder");
const FieldUse kShareFields[] = {
    {"hostName", kShare, QT_TRANSLATE_NOOP("OperationFields", "Computer Name"), T},
    {"localIp", kShare, QT_TRANSLATE_NOOP("OperationFields", "Host IP Address"), T},
    {"workgroup", kShare, QT_TRANSLATE_NOOP("OperationFields", "Sharing Folder Name"), T},
    {"ispUser", kShare, QT_TRANSLATE_NOOP("OperationFields", "User account"), T},
    {"ispPassword", kShare, QT_TRANSLATE_NOOP("OperationFields", "Password"), K},
};

// The page takes the path as chosen, and the appliance gets the file's name.
const FieldUse kFirmwareUpdate[] = {
    {"description", QT_TRANSLATE_NOOP("OperationFields", "Firmware update"),
     QT_TRANSLATE_NOOP("OperationFields", "patch file path"), K},
    {"domainName", QT_TRANSLATE_NOOP("OperationFields", "Firmware update"),
     QT_TRANSLATE_NOOP("OperationFields", "patch file name"), K},
};

} // namespace

// The spans view static arrays, so they and pointers to their rows stay valid for the whole run.
std::span<const FieldUse> FieldsOfOperation(std::int32_t operation)
{
    switch (operation) {
    case kOpSetup:
        return kSetup;
    case kOpDiskService:
        return kDiskService;
    case kOpBackup:
    case kOpRestore:
        return kShareFields;
    case kOpFirmwareUpdate:
        return kFirmwareUpdate;
    // The flash-card reset ends up here along with unknown codes; the empty span makes a loop over
    // the fields do nothing.
    default:
        return {};
    }
}

// The same field gives different rows by operation: localIp is "Local IP Address" for setup and
// "Mail Storage" for a disk service. Null means the pages of that operation do not write the
// field.
const FieldUse* FindFieldUse(std::int32_t operation, std::string_view field)
{
    for (const FieldUse& use : FieldsOfOperation(operation)) {
        if (field == use.field)
            return &use;
    }
    return nullptr;
}

const char* OperationName(std::int32_t operation)
{
    switch (operation) {
    case kOpSetup:
        return QT_TRANSLATE_NOOP("OperationFields", "setup");
    case kOpDiskService:
        return QT_TRANSLATE_NOOP("OperationFields", "disk mirror and partitions");
    case kOpBackup:
        return QT_TRANSLATE_NOOP("OperationFields", "backup");
    case kOpRestore:
        return QT_TRANSLATE_NOOP("OperationFields", "restore");
    case kOpFirmwareUpdate:
        return QT_TRANSLATE_NOOP("OperationFields", "firmware update");
    case kOpFlashReset:
        return QT_TRANSLATE_NOOP("OperationFields", "flash-card reset");
    default:
        return nullptr;
    }
}
