// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/FirmwareUpdateStore.h"

#include <QCoreApplication>
#include <algorithm>

#include "settings/FieldInput.h"
#include "settings/RecordChecks.h"

namespace {

// What follows the last separator of `path`; all of it when there is none.
QString PatchFileName(const QString& path, PatchNameStart start)
{
    qsizetype separator = path.lastIndexOf(u'/');
    if (start == PatchNameStart::AfterAnySeparator)
        separator = std::max(separator, path.lastIndexOf(u'\\'));
    return path.mid(separator + 1);
}

} // namespace

std::optional<ProfileProblem> StoreFirmwareUpdate(ServerSettings& record, const QString& patchPath,
                                                  PatchNameStart start, const char* codePage)
{
    record.operation = kOpFirmwareUpdate;
    const QString name = PatchFileName(patchPath, start);
    if (patchPath.trimmed().isEmpty() || name.isEmpty())
        return ProfileProblem{"description",
                              QCoreApplication::translate("RecordChecks", kNoPatchFileText)};
    // The appliance gets the file's name: it must fit.
    const FieldBytes nameBytes =
        ConvertForField(name, QCoreApplication::translate("FirmwareUpdateStore", "patch file name"),
                        sizeof record.domainName - 1, codePage);
    if (!nameBytes.problem.isEmpty())
        return ProfileProblem{"domainName", nameBytes.problem};
    const FieldBytes pathBytes =
        ConvertForField(patchPath, QString(), sizeof record.description - 1, codePage);
    StoreText(record.domainName, nameBytes.bytes);
    StoreText(record.description, pathBytes.problem.isEmpty() ? pathBytes.bytes : std::string());
    return std::nullopt;
}
