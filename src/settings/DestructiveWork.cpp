// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/DestructiveWork.h"

#include <QCoreApplication>
#include <QStringList>
#include <string_view>

#include "protocol/RecordFields.h"
#include "settings/CodePage.h"
#include "settings/PartitionRatios.h"

namespace {

constexpr const char* kStayOn = QT_TRANSLATE_NOOP(
    "DestructiveWork",
    "Keep the appliance switched on and connected until the wizard reports the result.");

QString Tr(const char* text)
{
    return QCoreApplication::translate("DestructiveWork", text);
}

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
        // An empty box becomes 0, while a text that is no ratio leaves percent without a value,
        // which also never equals a default.
        const std::optional<std::int32_t> percent =
            text.empty() ? std::optional<std::int32_t>(0) : RatioOfText(text);
        unreadable = unreadable || !percent;
        sum += percent.value_or(0);
        defaults = defaults && percent == box.defaultPercent;
        shown << (percent ? QString::number(*percent)
                          : QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    }
    // An unreadable text adds 0 to the sum, so it must be ruled out first: with two empty boxes
    // beside it the sum is 0, yet it has to be reported. Three empty boxes give 0 and no question.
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
        what = Tr(QT_TRANSLATE_NOOP("DestructiveWork",
                                    "The appliance's flash card will be reset: its passwords and "
                                    "its configuration database return to their first state."));
        question = Tr(QT_TRANSLATE_NOOP("DestructiveWork", "Reset the flash card now?"));
        break;
    case kOpFirmwareUpdate:
        what = Tr(QT_TRANSLATE_NOOP("DestructiveWork",
                                    "The appliance's firmware will be replaced with %1. This "
                                    "takes several minutes; an appliance switched off meanwhile "
                                    "may not start again."))
                   .arg(FromCodePage(FieldText(settings.domainName), codePage));
        question = Tr(QT_TRANSLATE_NOOP("DestructiveWork", "Update the firmware now?"));
        break;
    case kOpDiskService: {
        const bool clean = IsFlagSet(settings.cleanDiskFlag);
        const std::optional<QStringList> parts = NewPartitions(settings);
        if (!clean && !parts)
            return std::nullopt;
        if (clean)
            what = Tr(QT_TRANSLATE_NOOP(
                "DestructiveWork",
                "The appliance's hard disk will be cleaned: every file on it is deleted."));
        if (parts) {
            const QString divided =
                Tr(QT_TRANSLATE_NOOP("DestructiveWork",
                                     "The hard disk will be divided anew (users %1 %, mail %2 %, "
                                     "web %3 %); files on it may be lost."))
                    .arg((*parts)[0], (*parts)[1], (*parts)[2]);
            // Two sentences, with the blank between them that English puts there.
            what = what.isEmpty()
                       ? divided
                       : Tr(QT_TRANSLATE_NOOP("DestructiveWork", "%1 %2")).arg(what, divided);
        }
        question = Tr(QT_TRANSLATE_NOOP("DestructiveWork", "Start the disk work now?"));
        break;
    }
    default:
        return std::nullopt;
    }
    return what + QStringLiteral("\n\n") + Tr(kStayOn) + QStringLiteral("\n\n") + question;
}
