// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/PageRules.h"

#include <QString>

#include "settings/FirmwareUpdateStore.h"
#include "settings/Languages.h"
#include "settings/PartitionRatios.h"
#include "settings/PasswordRule.h"
#include "settings/RecordChecks.h"

namespace {

std::optional<ProfileProblem> FirstProblem(std::span<const RecordCheck> checks,
                                           const ServerSettings& record)
{
    if (const RecordCheck* failed = FirstFailedCheck(checks, record))
        return ProfileProblem{failed->field, QString::fromLatin1(failed->message)};
    return std::nullopt;
}

// The language list's entry for a record whose language is not given: the one its
// administration path names alone, else English.
const Language& KeptLanguage(const ServerSettings& record)
{
    const std::string_view path = FieldText(record.adminPath);
    const Language* only = nullptr;
    int count = 0;
    for (const Language& language : Languages()) {
        if (path == language.adminPath) {
            only = &language;
            ++count;
        }
    }
    if (count == 1)
        return *only;
    for (const Language& language : Languages()) {
        if (std::string_view(language.name) == "English")
            return language;
    }
    return Languages().front();
}

RecordToSend DiskService(ServerSettings record, const SettingsProfile& profile)
{
    // The boxes show the profile's choices over the appliance's, never both.
    const ServerSettings shown = WithProfile(profile, record);
    const bool mirror = IsFlagSet(shown.mirrorFlag);
    StoreFlag(record.mirrorFlag, mirror);
    StoreFlag(record.cleanDiskFlag, !mirror && IsFlagSet(shown.cleanDiskFlag));
    // The ratios: the profile's, else the page's defaults (the profile's check added them up).
    for (const RatioBox& box : kRatioBoxes) {
        const ProfileValue* value = profile.Find(box.field);
        StoreTextOf(record, *FindRecordField(box.field),
                    value != nullptr ? value->bytes : RatioText(box.defaultPercent));
    }
    return {record, std::nullopt};
}

RecordToSend Share(ServerSettings record, const SettingsProfile& profile)
{
    // The page's boxes start empty; a profile fills them.
    for (const char* name : {"hostName", "localIp", "workgroup", "ispUser", "ispPassword"}) {
        const ProfileValue* value = profile.Find(name);
        StoreTextOf(record, *FindRecordField(name), value != nullptr ? value->bytes : "");
    }
    return {record, FirstProblem(ShareChecks(), record)};
}

RecordToSend FirmwareUpdate(ServerSettings record, const std::string& patchPath,
                            const char* codePage)
{
    std::optional<ProfileProblem> problem = StoreFirmwareUpdate(
        record, QString::fromLocal8Bit(patchPath), PatchNameStart::AfterSlash, codePage);
    if (problem && problem->field == "description")
        problem->message += QStringLiteral(" (--package FILE)");
    return {record, problem};
}

} // namespace

RecordToSend SetupRecord(const ServerSettings& login, const SettingsProfile& profile,
                         bool newAppliance)
{
    RecordToSend out{login, std::nullopt};
    ServerSettings& record = out.record;
    ApplyProfile(profile, record, newAppliance);
    record.operation = kOpSetup;
    if (profile.Find("language") == nullptr) {
        // In the record of a login these bytes carry its result: a code page is always sent.
        const Language& language = KeptLanguage(record);
        record.language = language.codePage;
        StoreText(record.adminPath, language.adminPath);
    }
    for (const auto checks :
         {HostInformationChecks(), LocalNetworkChecks(), InternetAddressChecks()}) {
        if ((out.problem = FirstProblem(checks, record)))
            return out;
    }
    if (newAppliance && FieldText(record.adminPassword).size() < kMinAdminPasswordBytes)
        out.problem =
            ProfileProblem{"adminPassword", QString::fromLatin1(kShortAdminPasswordText) +
                                                QStringLiteral(" A new appliance gets its "
                                                               "administrator password from the "
                                                               "settings file.")};
    return out;
}

RecordToSend ServiceRecord(const ServerSettings& login, const SettingsProfile& profile,
                           int operation, const std::string& patchPath, const char* codePage)
{
    ServerSettings record = login;
    record.operation = operation;
    switch (operation) {
    case kOpDiskService:
        return DiskService(record, profile);
    case kOpBackup:
    case kOpRestore:
        return Share(record, profile);
    case kOpFirmwareUpdate:
        return FirmwareUpdate(record, patchPath, codePage);
    default:
        return {record, std::nullopt};
    }
}
