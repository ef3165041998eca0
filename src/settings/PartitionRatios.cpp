// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PartitionRatios.h"

#include <QCoreApplication>
#include <cstdio>

#include "settings/FieldInput.h"

std::optional<std::int32_t> ParseRatio(const QString& text)
{
    const QString rest = TrimLeadingWhiteSpace(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < rest.size() && (rest[i] == u'+' || rest[i] == u'-')) {
        negative = rest[i] == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    std::int64_t value = 0;
    for (; i < rest.size() && rest[i] >= u'0' && rest[i] <= u'9'; ++i) {
        value = value * 10 + (rest[i].unicode() - u'0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        // One past INT32_MAX is let through because -2147483648 needs it; without the minus sign
        // it is refused below.
        if (value > std::int64_t{INT32_MAX} + 1)
            return std::nullopt;
    }
    // A lone sign, an empty text or one that starts with a letter has no number.
    if (i == firstDigit)
        return std::nullopt;
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string RatioText(std::int32_t percent)
{
    char text[20];
    // The width of two counts the sign, so -5 needs no padding. The longest result,
    // "0.-2147483648", fits the buffer.
    std::snprintf(text, sizeof text, "0.%02d", static_cast<int>(percent));
    return text;
}

std::optional<std::int32_t> RatioOfText(std::string_view text)
{
    if (!text.starts_with("0."))
        return std::nullopt;
    const std::optional<std::int32_t> percent =
        ParseRatio(QString::fromLatin1(text.substr(2).data(), text.size() - 2));
    // Writing the number back catches what ParseRatio tolerates: "0.5" parses as 5 but is written
    // "0.05", and "0.25x" parses as 25.
    if (!percent || RatioText(*percent) != text)
        return std::nullopt;
    return percent;
}

QString RatioBoxText(std::string_view recordText)
{
    const std::optional<std::int32_t> percent = RatioOfText(recordText);
    return percent ? QString::number(*percent) : QString();
}

QString RatioNumberText(const QString& name)
{
    return QCoreApplication::translate("PartitionRatios",
                                       "Please give the %1 as a whole number of percent, such as "
                                       "25.")
        .arg(name);
}
