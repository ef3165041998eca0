// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ProfileChecks.h"

#include <array>

#include "settings/Languages.h"
#include "settings/OperationFields.h"
#include "settings/PartitionRatios.h"
#include "settings/PasswordRule.h"
#include "settings/RecordChecks.h"

namespace {

// A row counts only if the profile names its field. The rest of the record is blank, so without
// that test a profile that gives only a hostName would be refused for its missing domainName.
std::optional<ProfileProblem> FirstNamedFailure(std::span<const RecordCheck> checks,
                                                const SettingsProfile& profile,
                                                const ServerSettings& record)
{
    for (const RecordCheck& check : checks) {
        if (profile.Find(check.field) != nullptr && !check.passes(record))
            return ProfileProblem{check.field, QString::fromLatin1(check.message)};
    }
    return std::nullopt;
}

std::optional<ProfileProblem> CheckSetup(const SettingsProfile& profile)
{
    ServerSettings record{};
    // Both flags are set before the profile is applied, so its own values can still turn them off.
    // Left at zero, they would make the DHCP and fixed address rows pass unseen, and a bad
    // dhcpStart in a profile without dhcpFlag would go unnoticed.
    StoreFlag(record.dhcpFlag, true);
    StoreFlag(record.fixedIpFlag, true);
    ApplyProfile(profile, record, true);
    for (const auto checks :
         {HostInformationChecks(), LocalNetworkChecks(), InternetAddressChecks()}) {
        if (auto problem = FirstNamedFailure(checks, profile, record))
            return problem;
    }
    // A profile without a password passes; one with an empty password does not.
    if (const ProfileValue* password = profile.Find("adminPassword");
        password != nullptr && password->bytes.size() < kMinAdminPasswordBytes)
        return ProfileProblem{"adminPassword", QString::fromLatin1(kShortAdminPasswordText)};

    const ProfileValue* language = profile.Find("language");
    const ProfileValue* path = profile.Find("adminPath");
    // Either value alone is refused, and so is a pair that is not in the list, such as 850 with
    // "adminc". The null tests come first because FindLanguage needs both values.
    if ((language != nullptr || path != nullptr) &&
        (language == nullptr || path == nullptr ||
         FindLanguage(language->number, path->bytes) < 0)) {
        // Lists each accepted pair, starting with: 950 with "adminc" (Chinese (Traditional)).
        QString list;
        for (const Language& l : Languages())
            list += QStringLiteral("%1%2 with \"%3\" (%4)")
                        .arg(list.isEmpty() ? QString() : QStringLiteral(", "))
                        .arg(l.codePage)
                        .arg(QLatin1String(l.adminPath), QLatin1String(l.name));
        // Blames a field the profile does contain, with language first when both are there.
        return ProfileProblem{language != nullptr ? "language" : "adminPath",
                              QStringLiteral("language and adminPath go together, as the "
                                             "language page sets them: ") +
                                  list};
    }
    return std::nullopt;
}

std::optional<ProfileProblem> CheckDiskService(const SettingsProfile& profile)
{
    const ProfileValue* mirror = profile.Find("mirrorFlag");
    const ProfileValue* clean = profile.Find("cleanDiskFlag");
    // Either flag may be true alone; a missing one counts as false.
    if (mirror != nullptr && clean != nullptr && mirror->flag && clean->flag)
        return ProfileProblem{"cleanDiskFlag",
                              QStringLiteral("a disk mirror needs two disks and cleaning a "
                                             "single disk one: only one of mirrorFlag and "
                                             "cleanDiskFlag can be true")};
    // A ratio the profile does not give is the page's default for its box.
    std::int64_t sum = 0;
    // With no ratios given the sum is 60 + 15 + 25 = 100. A profile that gives only hostName as
    // "0.50" reaches 50 + 15 + 25 = 90 and is refused, so changing one ratio usually means giving
    // another too. The 64-bit sum cannot overflow from three 32-bit numbers.
    for (const RatioBox& box : kRatioBoxes) {
        const ProfileValue* value = profile.Find(box.field);
        if (value == nullptr) {
            sum += box.defaultPercent;
            continue;
        }
        const std::optional<std::int32_t> percent = RatioOfText(value->bytes);
        // RatioOfText returns nothing for an empty text as well, so emptiness is tested
        // separately: empty adds 0 below, unreadable text is refused.
        if (!value->bytes.empty() && !percent)
            return ProfileProblem{
                // The lookup cannot be null here, since each field of kRatioBoxes has a row in the
                // disk service table.
                box.field,
                QStringLiteral("Please give the %1 as the record holds a ratio: \"0.\" and a "
                               "whole number of percent, such as 0.25, or an empty text.")
                    .arg(QLatin1String(FindFieldUse(kOpDiskService, box.field)->label))};
        sum += percent.value_or(0);
    }
    // No single box is to blame for a wrong sum, so the problem names all three fields.
    if (!IsRatioSumAccepted(sum))
        return ProfileProblem{"hostName, localIp, subnetMask", QString::fromLatin1(kRatioSumText)};
    return std::nullopt;
}

std::optional<ProfileProblem> CheckShare(const SettingsProfile& profile)
{
    // No flags need setting first, because none of the share checks depends on one.
    ServerSettings record{};
    ApplyProfile(profile, record, true);
    return FirstNamedFailure(ShareChecks(), profile, record);
}

std::optional<ProfileProblem> CheckFirmwareUpdate(const SettingsProfile& profile)
{
    const ProfileValue* path = profile.Find("description");
    // Only a path that is given but empty is refused; a profile may leave it out.
    if (path != nullptr && path->bytes.empty())
        return ProfileProblem{"description", QString::fromLatin1(kNoPatchFileText)};
    return std::nullopt;
}

} // namespace

// Operations without rules here, the flash-card reset among them, report no problem.
std::optional<ProfileProblem> CheckProfileValues(const SettingsProfile& profile)
{
    switch (profile.operation) {
    case kOpSetup:
        return CheckSetup(profile);
    case kOpDiskService:
        return CheckDiskService(profile);
    case kOpBackup:
    case kOpRestore:
        return CheckShare(profile);
    case kOpFirmwareUpdate:
        return CheckFirmwareUpdate(profile);
    default:
        return std::nullopt;
    }
}
