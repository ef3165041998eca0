// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/OperationFields.h"

#include "protocol/ServerSettings.h"

namespace {

// One-letter names keep each table row below on a single line.
constexpr Leading T = Leading::Trim;
constexpr Leading K = Leading::Keep;

constexpr const char* kHost = "Host information";
constexpr const char* kLan = "Local network";
constexpr const char* kIsp = "ISP dial-up";
constexpr const char* kInternet = "Internet address";

// Row order decides the order in which changed fields are listed to the user. Each field name must
// be one FindRecordField knows, because RecordChanges dereferences its result without a null test.
// "Subnet Mask" and "Gateway" occur twice as labels, so a label alone does not identify a field;
// the page does.
const FieldUse kSetup[] = {
    {"hostName", kHost, "Computer Name", T},
    {"domainName", kHost, "Domain Name", T},
    {"workgroup", kHost, "Workgroup", T},
    {"description", kHost, "Description", T},
    {"localIp", kLan, "Local IP Address", T},
    {"subnetMask", kLan, "Subnet Mask", T},
    {"gateway", kLan, "Gateway", T},
    {"dhcpFlag", kLan, "Enable DHCP", T},
    {"dhcpStart", kLan, "Starting IP Address", T},
    {"dhcpEnd", kLan, "Ending IP Address", T},
    {"dhcpLease", kLan, "Lease Time", T},
    {"dialUpFlag", kIsp, "Connect ISP by using a modem dial up", T},
    {"ispUser", kIsp, "User Name", T},
    {"ispPassword", kIsp, "Password", K},
    {"ispPhone", kIsp, "Telephone Number", T},
    {"fixedIpFlag", kInternet, "Fixed Internet IP Address", T},
    {"internetIp", kInternet, "Internet IP Address", T},
    {"internetMask", kInternet, "Subnet Mask", T},
    {"ispGateway", kInternet, "Gateway", T},
    {"primaryDns", kInternet, "Primary DNS", T},
    {"secondaryDns", kInternet, "Secondary DNS", T},
    {"adminPassword", "Administrator's password", "Password", K},
    {"language", "Language", "Language", T},
    {"adminPath", "Language", "Administration path", T},
};

constexpr const char* kDisk = "Disk mirror";
// The last three rows reuse address and name fields to carry partition ratios, so a field name has
// a meaning only together with its operation.
const FieldUse kDiskService[] = {
    {"mirrorFlag", kDisk, "RAID-1 disk mirror", T},
    {"cleanDiskFlag", kDisk, "Clean the hard disk", T},
    {"hostName", kDisk, "Users Space", T},
    {"localIp", kDisk, "Mail Storage", T},
    {"subnetMask", kDisk, "Web Publish", T},
};

// Backup and restore: the shared folder, its computer and the account for it.
constexpr const char* kShare = "Shared folder";
// Backup and restore share this table; here workgroup carries the folder name and ispUser the
// account.
const FieldUse kShareFields[] = {
    {"hostName", kShare, "Computer Name", T},        {"localIp", kShare, "Host IP Address", T},
    {"workgroup", kShare, "Sharing Folder Name", T}, {"ispUser", kShare, "User account", T},
    {"ispPassword", kShare, "Password", K},
};

// The page takes the path as chosen, and the appliance gets the file's name.
const FieldUse kFirmwareUpdate[] = {
    {"description", "Firmware update", "patch file path", K},
    {"domainName", "Firmware update", "patch file name", K},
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

// The null for an unknown code lets ValueText fall back to the bare number.
const char* OperationName(std::int32_t operation)
{
    switch (operation) {
    case kOpSetup:
        return "setup";
    case kOpDiskService:
        return "disk mirror and partitions";
    case kOpBackup:
        return "backup";
    case kOpRestore:
        return "restore";
    case kOpFirmwareUpdate:
        return "firmware update";
    case kOpFlashReset:
        return "flash-card reset";
    default:
        return nullptr;
    }
}
