// SPDX-License-Identifier: GPL-3.0-or-later
#include "finish/ApplyStatus.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "protocol/ServerSettings.h"
#include "protocol/SettingsExchange.h"

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(ApplyStatus)
};

// Sizes as the language of the texts writes them: its translation names its locale.
QLocale Locale()
{
    return QLocale(Text::tr("en_US", "the locale of the sizes in the status line"));
}

// "13 minutes", "2 h 38 min" (a limit is never below a few minutes)
QString Limit(std::chrono::seconds limit)
{
    const auto minutes = (limit.count() + 30) / 60;
    if (minutes < 120)
        return Text::tr("%1 minutes").arg(minutes);
    return Text::tr("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
}

QString Duration(std::chrono::seconds time)
{
    const auto s = time.count();
    if (s < 90)
        return Text::tr("%1 s").arg(s);
    return Text::tr("%1 min").arg((s + 30) / 60);
}

} // namespace

QString TransferStatus(std::int64_t sent, std::int64_t total,
                       std::optional<std::chrono::seconds> left)
{
    sent = std::clamp<std::int64_t>(sent, 0, std::max<std::int64_t>(total, 0));
    const int percent = total > 0 ? static_cast<int>(100 * sent / total) : 100;
    QString text = Text::tr("Sending the package: %1 % (%2 of %3)")
                       .arg(percent)
                       .arg(Locale().formattedDataSize(sent), Locale().formattedDataSize(total));
    if (left)
        text += Text::tr(", about %1 left").arg(Duration(*left));
    return text + Text::tr(".");
}

QString WaitStatus(std::chrono::seconds elapsed, std::optional<std::chrono::seconds> limit,
                   bool lengthy)
{
    const auto s = elapsed.count();
    const QString clock = QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    QString text =
        limit ? Text::tr("Waiting for the appliance: %1 of at most %2.").arg(clock, Limit(*limit))
              : Text::tr("Waiting for the appliance: %1.").arg(clock);
    text += QLatin1Char('\n');
    text += lengthy ? Text::tr("This can take several minutes; keep it switched on.")
                    : Text::tr("It is applying the settings; keep it switched on.");
    return text;
}

std::optional<std::chrono::seconds> ResultWaitLimit(std::int32_t operation)
{
    // The last wait without the result is the one past the limit.
    int waits = 0;
    if (operation == kOpSetup)
        waits = kSetupWaitLimit + 1;
    else if (operation == kOpDiskService)
        waits = kDiskServiceWaitLimit + 1;
    else
        return std::nullopt;
    return std::chrono::seconds(static_cast<std::int64_t>(waits) * kResultWaitMs / 1000);
}

QString CancelAfterSendingText()
{
    return Text::tr(
        "The settings have been sent: the appliance may already be applying them, and "
        "closing the wizard does not stop it. Stop waiting for its answer and close the "
        "wizard?");
}

QString RetryStatus()
{
    return Text::tr("Nothing was completed. Correct what the message names, then press Finish to "
                    "send it again.");
}

std::optional<std::chrono::seconds> TransferClock::Left(std::int64_t sent, std::int64_t total,
                                                        Clock::time_point now) const
{
    const std::chrono::duration<double> elapsed = now - m_start;
    // Gives no estimate once all is sent either; the test of sent also keeps zero out of the
    // division below.
    if (elapsed < std::chrono::seconds(1) || sent <= 0 || total <= sent)
        return std::nullopt;
    // Assumes that the average rate since Start holds: 20 of 50 bytes in 10 s leave 10 * 30 / 20 =
    // 15 s.
    const double rest =
        elapsed.count() * static_cast<double>(total - sent) / static_cast<double>(sent);
    return std::chrono::seconds(static_cast<std::int64_t>(std::ceil(rest)));
}
