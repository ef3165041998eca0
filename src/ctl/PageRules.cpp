// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/PageRules.h"

#include <QString>

#include "settings/CodePage.h"
#include "settings/DiskStore.h"
#include "settings/FieldInput.h"
#include "settings/FirmwareUpdateStore.h"
#include "settings/Languages.h"
#include "settings/OperationFields.h"
#include "settings/PasswordRule.h"
#include "settings/RecordChecks.h"
#include "settings/SetupStores.h"
#include "settings/ShareStore.h"

namespace {

// A text box of the pages of `operation` holding `bytes`, as the box would show them.
BoxInput Box(std::int32_t operation, const RecordField& field, std::string_view bytes,
             const char* codePage)
{
    return {field.name, FromCodePage(bytes, codePage),
            QString::fromLatin1(FindFieldUse(operation, field.name)->label),
            field.secret ? Echo::Secret : Echo::Shown};
}

// The boxes a profile fills: each text field it names. The boxes of the fields it does not
// name are left out, so those fields keep the bytes the appliance sent.
BoxInputs ProfileBoxes(const SettingsProfile& profile, const char* codePage)
{
    BoxInputs boxes;
    for (const ProfileValue& value : profile.values) {
        if (value.field->type == FieldType::Text)
            boxes.push_back(Box(profile.operation, *value.field, value.bytes, codePage));
    }
    return boxes;
}

RecordToSend Sent(const StoreOutcome& out)
{
    RecordToSend sent{out.record, std::nullopt};
    if (out.problem)
        sent.problem = ProfileProblem{out.problem->field, out.problem->message};
    return sent;
}

// The list position of the language for a record whose profile names none: the one its
// administration path names alone, else English.
int KeptLanguage(const ServerSettings& record)
{
    const std::string_view path = FieldText(record.adminPath);
    int only = -1;
    int count = 0;
    for (std::size_t i = 0; i < Languages().size(); ++i) {
        if (path == Languages()[i].adminPath) {
            only = static_cast<int>(i);
            ++count;
        }
    }
    return count == 1 ? only : -1;
}

RecordToSend DiskService(const ServerSettings& record, const SettingsProfile& profile)
{
    // The boxes as the page shows them: the check boxes unchecked but for the choice shown.
    const DiskShown shown = ShowDiskService(record, &profile);
    BoxInputs ratios;
    for (std::size_t i = 0; i < std::size(kRatioBoxes); ++i)
        ratios.push_back(
            {kRatioBoxes[i].field, shown.ratios[i],
             QString::fromLatin1(FindFieldUse(kOpDiskService, kRatioBoxes[i].field)->label),
             Echo::Shown});
    return Sent(StoreDiskService(shown.choice == DiskChoice::Mirror,
                                 shown.choice == DiskChoice::Clean, ratios, record));
}

RecordToSend Share(const ServerSettings& record, const SettingsProfile& profile,
                   std::int32_t operation, const char* codePage)
{
    // The page's boxes start empty; a profile fills them.
    BoxInputs boxes;
    for (const FieldUse& use : FieldsOfOperation(operation)) {
        const ProfileValue* value = profile.Find(use.field);
        boxes.push_back(Box(operation, *FindRecordField(use.field),
                            value != nullptr ? value->bytes : std::string(), codePage));
    }
    return Sent(StoreShare(operation, boxes, record, codePage));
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
                         bool newAppliance, const char* codePage)
{
    // The record the pages open with, as the wizard's login leaves it.
    RecordToSend out{login, std::nullopt};
    ApplyProfile(profile, out.record, newAppliance);
    const BoxInputs boxes = ProfileBoxes(profile, codePage);
    for (const auto store :
         {StoreHostInformation, StoreLocalNetwork, StoreIspDialUp, StoreInternetAddress}) {
        if ((out = Sent(store(boxes, out.record, codePage))).problem)
            return out;
    }
    if (newAppliance) {
        // The password page comes up with the profile's password typed twice.
        if (const BoxInput* password = FindBox(boxes, "adminPassword")) {
            if ((out = Sent(StoreAdminPassword(*password, password->text, out.record, codePage)))
                    .problem)
                return out;
        }
        if (FieldText(out.record.adminPassword).size() < kMinAdminPasswordBytes) {
            out.problem =
                ProfileProblem{"adminPassword", QString::fromLatin1(kShortAdminPasswordText) +
                                                    QStringLiteral(" A new appliance gets its "
                                                                   "administrator password from "
                                                                   "the settings file.")};
            return out;
        }
    }
    // In the record of a login the language bytes carry its result: a code page is always
    // sent.
    return Sent(StoreLanguage(LanguageShown(&profile, KeptLanguage(out.record)), out.record));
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
        return Share(record, profile, operation, codePage);
    case kOpFirmwareUpdate:
        return FirmwareUpdate(record, patchPath, codePage);
    default:
        return {record, std::nullopt};
    }
}
