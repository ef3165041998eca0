// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SetupStores.h"

#include "settings/Languages.h"

StoreOutcome StoreHostInformation(const BoxInputs& boxes, const ServerSettings& record,
                                  const char* codePage)
{
    static constexpr const char* kFields[] = {"hostName", "description", "workgroup", "domainName"};
    ServerSettings setup = record;
    setup.operation = kOpSetup;
    // The stored texts are tested: a name of blanks only was stored empty.
    return StoreAndCheck(kOpSetup, kFields, HostInformationChecks(), boxes, setup, codePage);
}

StoreOutcome StoreLocalNetwork(const BoxInputs& boxes, const ServerSettings& record,
                               const char* codePage)
{
    static constexpr const char* kAlways[] = {"localIp", "subnetMask", "gateway"};
    static constexpr const char* kWithDhcp[] = {"localIp",   "subnetMask", "gateway",
                                                "dhcpStart", "dhcpEnd",    "dhcpLease"};
    return StoreAndCheck(kOpSetup,
                         IsFlagSet(record.dhcpFlag) ? std::span<const char* const>(kWithDhcp)
                                                    : std::span<const char* const>(kAlways),
                         LocalNetworkChecks(), boxes, record, codePage);
}

StoreOutcome StoreIspDialUp(const BoxInputs& boxes, const ServerSettings& record,
                            const char* codePage)
{
    static constexpr const char* kFields[] = {"ispPhone", "ispUser", "ispPassword"};
    if (!IsFlagSet(record.dialUpFlag))
        return {record, std::nullopt};
    return StoreAndCheck(kOpSetup, kFields, {}, boxes, record, codePage);
}

StoreOutcome StoreInternetAddress(const BoxInputs& boxes, const ServerSettings& record,
                                  const char* codePage)
{
    static constexpr const char* kAssigned[] = {"primaryDns", "secondaryDns"};
    static constexpr const char* kFixed[] = {"primaryDns", "secondaryDns", "internetIp",
                                             "internetMask", "ispGateway"};
    return StoreAndCheck(kOpSetup,
                         IsFlagSet(record.fixedIpFlag) ? std::span<const char* const>(kFixed)
                                                       : std::span<const char* const>(kAssigned),
                         InternetAddressChecks(), boxes, record, codePage);
}

StoreOutcome StoreAdminPassword(const BoxInput& password, const QString& confirm,
                                const ServerSettings& record, const char* codePage)
{
    static constexpr const char* kFields[] = {"adminPassword"};
    if (password.text != confirm)
        return {record, StoreProblem{"adminPassword", QString(), std::string()}};
    BoxInput box = password;
    box.field = "adminPassword";
    return StoreAndCheck(kOpSetup, kFields, {}, {box}, record, codePage);
}

StoreOutcome StoreLanguage(int position, const ServerSettings& record)
{
    // The list keeps a selection once it has one; English stands in otherwise.
    const bool listed = position >= 0 && position < static_cast<int>(Languages().size());
    const Language& language =
        listed ? Languages()[static_cast<std::size_t>(position)] : EnglishLanguage();
    StoreOutcome out{record, std::nullopt};
    out.record.language = language.codePage;
    StoreText(out.record.adminPath, language.adminPath);
    return out;
}

int LanguageShown(const SettingsProfile* profile, int otherwise)
{
    if (profile == nullptr)
        return otherwise;
    const ProfileValue* language = profile->Find("language");
    const ProfileValue* path = profile->Find("adminPath");
    const int chosen =
        language != nullptr && path != nullptr ? FindLanguage(language->number, path->bytes) : -1;
    return chosen >= 0 ? chosen : otherwise;
}
