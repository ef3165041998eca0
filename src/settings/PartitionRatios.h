// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The partition ratios of a disk service: three whole numbers of percent (users space, mail
// storage, web publishing) that add up to 100, or to 0 for the appliance's default ratios.
// The record carries each as the text "0." and the number, at least two digits wide, in
// hostName, localIp and subnetMask; an empty box is the empty text and counts as 0.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The three ratios in the order of the page's boxes: the record field that carries each and
// the percent its box starts with.
struct RatioBox {
    const char* field;
    std::int32_t defaultPercent;
};
inline constexpr RatioBox kRatioBoxes[] = {{"hostName", 60}, {"localIp", 15}, {"subnetMask", 25}};

// A ratio box's text as a whole number of percent: white space skipped, an optional sign,
// then decimal digits up to the first other character. Nothing when there is no digit or the
// number leaves the 32-bit range.
std::optional<std::int32_t> ParseRatio(const QString& text);
// The record's text of a ratio: 60 gives "0.60", 5 "0.05", 100 "0.100", -5 "0.-5".
std::string RatioText(std::int32_t percent);
// The number a record's ratio text holds: exactly what RatioText writes; nothing otherwise.
std::optional<std::int32_t> RatioOfText(std::string_view text);
// The text a ratio box shows for a record's ratio text ("0.60" gives "60", "" gives "").
QString RatioBoxText(std::string_view recordText);

// The ratios add up to a sum the appliance takes.
inline bool IsRatioSumAccepted(std::int64_t sum)
{
    return sum == 0 || sum == 100;
}

// English (context "PartitionRatios").
inline constexpr const char* kRatioSumText =
    QT_TRANSLATE_NOOP("PartitionRatios", "The ratio of hard disk partition was incorrect! ");
// The warning about a box that holds no whole number; `name` is the box's, such as
// "Users Space".
QString RatioNumberText(const QString& name);
