// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/DestructiveWork.h"

#include <QStringList>
#include <string_view>

#include "protocol/RecordFields.h"
#include "settings/CodePage.h"
#include "settings/PartitionRatios.h"

namespace {

constexpr const char* kStayOn =
    "Keep the appliance switched on and connected until the wizard reports the result.";

// The partition percents a disk service sends, when they divide the disk otherwise than the
// defaults do: ratios adding up to 0 (an empty box counts as 0) and the boxes' defaults keep
// the default division. A text that is no ratio is shown as it is, and counts as a change.
std::optional<QStringList> NewPartitions(const ServerSettings& settings)
{
    QStringList shown;
    std::int64_t sum = 0;
    bool defaults = true;
    bool unreadable = false;
    for (const RatioBox& box : kRatioBoxes) {
        const std::string_view text = TextOf(settings, *FindRecordField(box.field));
        const std::optional<std::int32_t> percent =
            text.empty() ? std::optional<std::int32_t>(0) : RatioOfText(text);
        unreadable = unreadable || !percent;
        sum += percent.value_or(0);
        defaults = defaults && percent == box.defaultPercent;
        shown << (percent ? QString::number(*percent)
                          : QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    }
    if (!unreadable && (sum == 0 || defaults))
        return std::nullopt;
    return shown;
}

} // namespace

std::optional<QString> DestructiveQuestion(const ServerSettings& settings, const char* codePage)
{
    QString what;
    QString question;
    switch (settings.operation) {
    case kOpFlashReset:
        what = QStringLiteral("The appliance's flash card will be reset: its passwords and its "
                              "configuration database return to their first state.");
        question = QStringLiteral("Reset the flash card now?");
        break;
    case kOpFirmwareUpdate:
        what = QStringLiteral("The appliance's firmware will be replaced with %1. This takes "
                              "several minutes; an appliance switched off meanwhile may not start "
                              "again.")
                   .arg(FromCodePage(FieldText(settings.domainName), codePage));
        question = QStringLiteral("Update the firmware now?");
        break;
    case kOpDiskService: {
        const bool clean = IsFlagSet(settings.cleanDiskFlag);
        const std::optional<QStringList> parts = NewPartitions(settings);
        if (!clean && !parts)
            return std::nullopt;
        QStringList sentences;
        if (clean)
            sentences << QStringLiteral("The appliance's hard disk will be cleaned: every file "
                                        "on it is deleted.");
        if (parts)
            sentences << QStringLiteral("The hard disk will be divided anew (users %1 %, mail "
                                        "%2 %, web %3 %); files on it may be lost.")
                             .arg((*parts)[0], (*parts)[1], (*parts)[2]);
        what = sentences.join(QLatin1Char(' '));
        question = QStringLiteral("Start the disk work now?");
        break;
    }
    default:
        return std::nullopt;
    }
    return what + QStringLiteral("\n\n") + QString::fromLatin1(kStayOn) + QStringLiteral("\n\n") +
           question;
}
