// SPDX-License-Identifier: GPL-3.0-or-later
// The finish page's helpers without a page: the status line's texts and time estimate, and
// the package file found in any letter case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "finish/ApplyStatus.h"
#include "finish/ChangesReview.h"
#include "protocol/PackageLookup.h"
#include "protocol/ServerSettings.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

TEST(ApplyStatus, TextsOfTheTransferAndTheWait)
{
    struct Case {
        QString text, expected;
    } cases[] = {
        {TransferStatus(0, 2500, std::nullopt),
         QStringLiteral("Sending the package: 0 % (0 bytes of 2.44 KiB).")},
        {TransferStatus(1024 * 1024, 4 * 1024 * 1024, seconds(12)),
         QStringLiteral("Sending the package: 25 % (1.00 MiB of 4.00 MiB), about 12 s left.")},
        {TransferStatus(10, 100, seconds(150)),
         QStringLiteral("Sending the package: 10 % (10 bytes of 100 bytes), about 3 min left.")},
        {WaitStatus(seconds(65), ResultWaitLimit(kOpSetup), false),
         QStringLiteral("Waiting for the appliance: 1:05 of at most 13 minutes.\nIt is applying "
                        "the settings; keep it switched on.")},
        {WaitStatus(seconds(7), ResultWaitLimit(kOpDiskService), true),
         QStringLiteral("Waiting for the appliance: 0:07 of at most 2 h 38 min.\nThis can take "
                        "several minutes; keep it switched on.")},
        {WaitStatus(seconds(3600), ResultWaitLimit(kOpFirmwareUpdate), true),
         QStringLiteral("Waiting for the appliance: 60:00.\nThis can take several minutes; keep "
                        "it switched on.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

// The time points are passed in, so the test moves the clock without sleeping.
TEST(ApplyStatus, TimeLeftOnceASecondHasPassed)
{
    using Clock = TransferClock::Clock;
    TransferClock clock;
    const Clock::time_point start = Clock::now();
    clock.Start(start);
    // No estimate before a full second has passed, nor while nothing is sent, since there is no
    // rate to go by.
    EXPECT_EQ(clock.Left(500, 1000, start + std::chrono::milliseconds(900)), std::nullopt);
    EXPECT_EQ(clock.Left(0, 1000, start + seconds(5)), std::nullopt);
    // 250 bytes in 2 s are 125 a second, so the remaining 750 take 6 s.
    EXPECT_EQ(clock.Left(250, 1000, start + seconds(2)), seconds(6));
    EXPECT_EQ(clock.Left(999, 1000, start + seconds(10)), seconds(1)); // rounded up
    // With everything sent there is nothing left to estimate.
    EXPECT_EQ(clock.Left(1000, 1000, start + seconds(10)), std::nullopt);
}

// The appliance does not report its language (those bytes carry the login's result): the
// review says what it will be set to, and an untouched setup changes nothing else.
TEST(ChangesReview, TheLanguageIsSetNotChangedFromWhatTheApplianceNeverReported)
{
    ServerSettings received{};
    StoreText(received.hostName, "fileserver");
    StoreText(received.adminPath, "admin");
    received.language = 1; // the login's result
    ServerSettings sent = received;
    sent.language = 850; // English, as the language page stores it
    TableBoxContent review = ChangesReview(received, sent, "CP1252");
    EXPECT_EQ(review.rows, (std::vector<QStringList>{
                               {QStringLiteral("Language"), QStringLiteral("Language"), QString(),
                                QStringLiteral("will be set to English (code page 850)")}}));
    EXPECT_TRUE(review.text.startsWith(QStringLiteral(
        "Finish sends every setting as the appliance reported it at the login: nothing will "
        "change.")))
        << review.text.toStdString();

    // Beside a real change, only that one is counted as a change.
    StoreText(sent.hostName, "nas-office");
    review = ChangesReview(received, sent, "CP1252");
    ASSERT_EQ(review.rows.size(), 2u);
    EXPECT_EQ(review.rows[0][3], QStringLiteral("nas-office"));
    EXPECT_TRUE(review.text.contains(QStringLiteral("this setting"))) << review.text.toStdString();
}

TEST(PackageLookup, TheNameInAnyLetterCaseTheFirstInNameOrder)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("kx20-lookup-" + std::to_string(getpid()));
    // Where several names match, byte order decides and an exact match gets no preference:
    // capitals sort before small letters, so SETUP.PKG wins over setup.pkg. Where none matches,
    // the name asked for comes back. Longer or shorter names are no match.
    struct Case {
        std::vector<std::string> files;
        std::string found;
    } cases[] = {
        {{}, "setup.pkg"},
        {{"setup.pkg"}, "setup.pkg"},
        {{"Setup.pkg"}, "Setup.pkg"},
        {{"setup.pkg", "SETUP.PKG", "Setup.pkg"}, "SETUP.PKG"},
        {{"setup.pkg.bak", "xsetup.pkg", "setup.pk"}, "setup.pkg"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const std::string& f : c.files)
            std::ofstream(dir / f) << "#";
        EXPECT_EQ(FindPackageFile(dir.string(), "setup.pkg"), c.found) << c.files.size();
    }
    // A folder that does not exist gives the name asked for as well, and no exception.
    fs::remove_all(dir);
    EXPECT_EQ(FindPackageFile(dir.string(), "setup.pkg"), "setup.pkg") << "no folder";
}

} // namespace
