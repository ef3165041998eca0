// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/DiskStore.h"

#include <QCoreApplication>
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/RecordFields.h"

DiskShown ShowDiskService(const ServerSettings& record, const SettingsProfile* profile)
{
    const auto flag = [&](const char* field, const char(&own)[5]) {
        const ProfileValue* value = profile != nullptr ? profile->Find(field) : nullptr;
        return value != nullptr ? value->flag : IsFlagSet(own);
    };
    DiskShown shown;
    if (flag("mirrorFlag", record.mirrorFlag))
        shown.choice = DiskChoice::Mirror;
    else if (flag("cleanDiskFlag", record.cleanDiskFlag))
        shown.choice = DiskChoice::Clean;
    for (std::size_t i = 0; i < std::size(kRatioBoxes); ++i) {
        const RatioBox& box = kRatioBoxes[i];
        const ProfileValue* value = profile != nullptr ? profile->Find(box.field) : nullptr;
        shown.ratios[i] =
            value != nullptr ? RatioBoxText(value->bytes) : QString::number(box.defaultPercent);
    }
    return shown;
}

StoreOutcome StoreDiskService(bool mirror, bool clean, const BoxInputs& ratios,
                              const ServerSettings& record)
{
    StoreOutcome out{record, std::nullopt};
    ServerSettings& s = out.record;
    s.operation = kOpDiskService;
    StoreFlag(s.mirrorFlag, mirror);
    StoreFlag(s.cleanDiskFlag, clean);

    std::optional<std::int32_t> values[std::size(kRatioBoxes)];
    for (std::size_t i = 0; i < std::size(kRatioBoxes); ++i) {
        const BoxInput* box = FindBox(ratios, kRatioBoxes[i].field);
        if (box == nullptr || box->text.isEmpty())
            continue;
        values[i] = ParseRatio(box->text);
        if (!values[i]) {
            out.problem = StoreProblem{box->field, RatioNumberText(box->name), box->field};
            return out;
        }
    }
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < std::size(kRatioBoxes); ++i) {
        StoreTextOf(s, *FindRecordField(kRatioBoxes[i].field),
                    values[i] ? RatioText(*values[i]) : std::string());
        sum += values[i].value_or(0);
    }
    if (!IsRatioSumAccepted(sum))
        out.problem = StoreProblem{"hostName, localIp, subnetMask",
                                   QCoreApplication::translate("PartitionRatios", kRatioSumText),
                                   kRatioBoxes[0].field};
    return out;
}
