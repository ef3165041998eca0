// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/RecordChecks.h"

#include <string>

#include "protocol/IpText.h"

namespace {

// Taking the array by reference keeps its width in the type, which a plain pointer would lose.
template <std::size_t N> bool IsEmpty(const char (&field)[N])
{
    return FieldText(field).empty();
}

// The address rule on a field's text, trailing white space included.
template <std::size_t N> bool IsValidIp(const char (&field)[N])
{
    // The view is copied into a string because IsValidIpText takes a C string and a view promises
    // no terminator. The temporary lives until the call returns.
    return IsValidIpText(std::string(FieldText(field)).c_str());
}

using S = ServerSettings;

const RecordCheck kHostInformation[] = {
    {"hostName", QT_TRANSLATE_NOOP("RecordChecks", "Please input the Host Name.\n"),
     [](const S& s) { return !IsEmpty(s.hostName); }},
    {"domainName", QT_TRANSLATE_NOOP("RecordChecks", "Please input the Domain Name.\n"),
     [](const S& s) { return !IsEmpty(s.domainName); }},
};

const RecordCheck kLocalNetwork[] = {
    {"localIp", QT_TRANSLATE_NOOP("RecordChecks", "Please check the IP address.\n"),
     [](const S& s) { return IsValidIp(s.localIp); }},
    {"subnetMask", QT_TRANSLATE_NOOP("RecordChecks", "Please check the Netmask.\n"),
     [](const S& s) { return IsValidIp(s.subnetMask); }},
    {"gateway", QT_TRANSLATE_NOOP("RecordChecks", "Please check the Gateway.\n"),
     [](const S& s) { return IsValidIp(s.gateway); }},
    {"dhcpStart", QT_TRANSLATE_NOOP("RecordChecks", "Please check the DHCP starting address.\n"),
     [](const S& s) { return !IsFlagSet(s.dhcpFlag) || IsValidIp(s.dhcpStart); }},
    {"dhcpEnd", QT_TRANSLATE_NOOP("RecordChecks", "Please check the DHCP ending address.\n"),
     [](const S& s) { return !IsFlagSet(s.dhcpFlag) || IsValidIp(s.dhcpEnd); }},
};

const RecordCheck kInternetAddress[] = {
    // The primary DNS is required in every case; an empty secondary one is accepted.
    {"primaryDns", QT_TRANSLATE_NOOP("RecordChecks", "Please check the Primary DNS.\n"),
     [](const S& s) { return IsValidIp(s.primaryDns); }},
    {"secondaryDns", QT_TRANSLATE_NOOP("RecordChecks", "Please check the Secondary DNS.\n"),
     [](const S& s) { return IsEmpty(s.secondaryDns) || IsValidIp(s.secondaryDns); }},
    {"internetIp", QT_TRANSLATE_NOOP("RecordChecks", "Please check the Internet IP address.\n"),
     [](const S& s) { return !IsFlagSet(s.fixedIpFlag) || IsValidIp(s.internetIp); }},
    {"internetMask", QT_TRANSLATE_NOOP("RecordChecks", "Please check the Subnet Mask.\n"),
     [](const S& s) { return !IsFlagSet(s.fixedIpFlag) || IsValidIp(s.internetMask); }},
    {"ispGateway", QT_TRANSLATE_NOOP("RecordChecks", "Please check the Gateway.\n"),
     [](const S& s) { return !IsFlagSet(s.fixedIpFlag) || IsValidIp(s.ispGateway); }},
};

// A name of blanks only was stored empty. An empty address is refused by the address rule;
// the account and its password may stay empty.
constexpr const char* kNameAndFolderText =
    QT_TRANSLATE_NOOP("RecordChecks", "Please Input the Host Name and the Folder Name. \n");
const RecordCheck kShare[] = {
    {"hostName", kNameAndFolderText, [](const S& s) { return !IsEmpty(s.hostName); }},
    {"workgroup", kNameAndFolderText, [](const S& s) { return !IsEmpty(s.workgroup); }},
    {"localIp", QT_TRANSLATE_NOOP("RecordChecks", "Please check the IP address.\n"),
     [](const S& s) { return IsValidIp(s.localIp); }},
};

} // namespace

// Like the three functions after it, this returns a view of a static table that stays valid for
// the whole run.
std::span<const RecordCheck> HostInformationChecks()
{
    return kHostInformation;
}

std::span<const RecordCheck> LocalNetworkChecks()
{
    return kLocalNetwork;
}

// CheckSetup runs this group last, after the host and local network groups, so their failures are
// reported first.
std::span<const RecordCheck> InternetAddressChecks()
{
    return kInternetAddress;
}

// Serves backup and restore alike.
std::span<const RecordCheck> ShareChecks()
{
    return kShare;
}

// Tests each row in turn whether or not its field was filled in, unlike FirstNamedFailure, so the
// record should already hold what the page stored. With both hostName and domainName empty, the
// host information checks give the hostName row. The pointer leads into the caller's table and
// lives as long as that does; null means all rows passed, as it does for an empty span.
const RecordCheck* FirstFailedCheck(std::span<const RecordCheck> checks,
                                    const ServerSettings& record)
{
    for (const RecordCheck& check : checks) {
        if (!check.passes(record))
            return &check;
    }
    return nullptr;
}
