// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/CtlChanges.h"

#include "settings/OperationFields.h"

namespace {

struct Meaning {
    std::int32_t operation;
    const char* field;
    FieldMeaning meaning;
};

constexpr Meaning kMeanings[] = {
    {kOpDiskService, "mirrorFlag", {"mirror", false}},
    {kOpDiskService, "cleanDiskFlag", {"cleanDisk", false}},
    {kOpDiskService, "hostName", {"usersRatio", true}},
    {kOpDiskService, "localIp", {"mailRatio", true}},
    {kOpDiskService, "subnetMask", {"webRatio", true}},
    {kOpBackup, "hostName", {"shareComputer", false}},
    {kOpBackup, "localIp", {"shareAddress", false}},
    {kOpBackup, "workgroup", {"shareFolder", false}},
    {kOpBackup, "ispUser", {"shareUser", false}},
    {kOpBackup, "ispPassword", {"sharePassword", false}},
    {kOpFirmwareUpdate, "description", {"patchPath", false}},
    {kOpFirmwareUpdate, "domainName", {"patchName", false}},
};

} // namespace

FieldMeaning MeaningOf(std::int32_t operation, std::string_view field)
{
    // A restore names the shared folder as a backup does.
    const std::int32_t named = operation == kOpRestore ? kOpBackup : operation;
    for (const Meaning& m : kMeanings) {
        if (m.operation == named && field == m.field)
            return m.meaning;
    }
    const RecordField* own = FindRecordField(field);
    return {own != nullptr ? own->name : "", false};
}

bool ShowsOperationFields(std::int32_t operation)
{
    return operation >= kOpDiskService && operation <= kOpFlashReset;
}

std::vector<FieldChange> CtlChanges(const ServerSettings& login, const ServerSettings& toSend,
                                    const char* codePage)
{
    const std::int32_t operation = toSend.operation;
    if (!ShowsOperationFields(operation))
        return RecordChanges(login, toSend, codePage);
    // The record sent is the login's with the operation and its page's fields: those fields
    // are all there is to show, each with the value sent.
    std::vector<FieldChange> changes;
    for (const FieldUse& use : FieldsOfOperation(operation)) {
        const RecordField& field = *FindRecordField(use.field);
        FieldChange change;
        change.field = &field;
        change.page = QString::fromLatin1(use.page);
        change.label = QString::fromLatin1(use.label);
        change.before = QString::fromLatin1(kNotReportedText);
        change.afterValue = ValueOf(toSend, field, codePage);
        if (const auto* secret = std::get_if<SecretValue>(&change.afterValue))
            change.after = QString::fromLatin1(secret->set ? kHiddenText : kEmptyText);
        else
            change.after = ValueText(toSend, field, codePage);
        changes.push_back(std::move(change));
    }
    return changes;
}
