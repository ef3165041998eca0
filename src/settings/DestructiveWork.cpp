// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/DestructiveWork.h"

#include <QStringList>
#include <string_view>

namespace {

constexpr const char* kStayOn =
    "Keep the appliance switched on and connected until the wizard reports the result.";

// The percent of a ratio text ("0.70" -> "70"), or the text itself.
QString Percent(std::string_view ratio)
{
    const QString text = QString::fromLatin1(ratio.data(), static_cast<qsizetype>(ratio.size()));
    return text.startsWith(QStringLiteral("0.")) ? text.mid(2) : text;
}

// The partition ratios a disk service sends, when they divide the disk otherwise than the
// defaults do: empty boxes, all zero and 60/15/25 keep the default division.
std::optional<QStringList> NewPartitions(const ServerSettings& settings)
{
    const std::string_view users = FieldText(settings.hostName);
    const std::string_view mail = FieldText(settings.localIp);
    const std::string_view web = FieldText(settings.subnetMask);
    const auto all = [&](std::string_view a, std::string_view b, std::string_view c) {
        return users == a && mail == b && web == c;
    };
    if (all("", "", "") || all("0.00", "0.00", "0.00") || all("0.60", "0.15", "0.25"))
        return std::nullopt;
    return QStringList{Percent(users), Percent(mail), Percent(web)};
}

} // namespace

std::optional<QString> DestructiveQuestion(const ServerSettings& settings, const QString& patchFile)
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
                   .arg(patchFile);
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
