// SPDX-License-Identifier: GPL-3.0-or-later
// The disk mirror and partition page: the ratio texts and their sum rule, the two check boxes
// and the record's flags, and what Back leaves alone.
#include <gtest/gtest.h>
#include <optional>

#include "ServiceWizard.h"

namespace {

const QString kRatioMessage = QStringLiteral("The ratio of hard disk partition was incorrect! ");

// A record whose borrowed fields hold texts of their own, so a refused Next shows which
// fields it wrote.
ServerSettings DiskRecord(bool mirror = false, bool clean = false)
{
    ServerSettings s = AcceptedRecord();
    StoreFlag(s.mirrorFlag, mirror);
    StoreFlag(s.cleanDiskFlag, clean);
    return s;
}

// On the disk page of a wizard logged in to an appliance that reported `record`.
struct DiskWizard : ServiceWizard {
    explicit DiskWizard(const ServerSettings& record = DiskRecord()) : ServiceWizard(record)
    {
        Choose(0);
    }
};

struct RatioCase {
    const char* name;
    const char* users; // nullptr: the box keeps its default
    const char* mail;
    const char* web;
    // The three fields after Next; for a refused text, what they held before.
    const char* hostName;
    const char* localIp;
    const char* subnetMask;
    const char* message; // nullptr: accepted
};

class DiskRatios : public ::testing::TestWithParam<RatioCase> {};

TEST_P(DiskRatios, NextStoresTheRatioTextsThenChecksTheirSum)
{
    const RatioCase& c = GetParam();
    DiskWizard w;
    ASSERT_EQ(w.Template(), IDD_DISK);
    const int step = theApp.m_nStep;
    if (c.users != nullptr) {
        w.Type(IDC_DISK_USERS, QString::fromUtf8(c.users));
        w.Type(IDC_DISK_MAIL, QString::fromUtf8(c.mail));
        w.Type(IDC_DISK_WEB, QString::fromUtf8(c.web));
    }
    w.sheet->PressNext();

    EXPECT_EQ(static_cast<int>(theSettings.operation), kOpDiskService);
    EXPECT_EQ(Field(theSettings.hostName), c.hostName);
    EXPECT_EQ(Field(theSettings.localIp), c.localIp);
    EXPECT_EQ(Field(theSettings.subnetMask), c.subnetMask);
    if (c.message == nullptr) {
        EXPECT_TRUE(w.boxes.shown.empty()) << w.LastMessage().toStdString();
        EXPECT_EQ(w.Template(), IDD_FINISH);
        EXPECT_EQ(theApp.m_nStep, step + 1);
        return;
    }
    EXPECT_TRUE(w.boxes.OnlyWarning(QString::fromUtf8(c.message)));
    EXPECT_EQ(w.Template(), IDD_DISK);
    EXPECT_EQ(theApp.m_nStep, step);
    // The boxes keep what was typed.
    EXPECT_EQ(w.Text(IDC_DISK_USERS).toStdString(), c.users);
}

const std::string kRatio = kRatioMessage.toStdString();

INSTANTIATE_TEST_SUITE_P(
    Cases, DiskRatios,
    ::testing::Values(
        RatioCase{"DefaultsUntouched", nullptr, nullptr, nullptr, "0.60", "0.15", "0.25", nullptr},
        RatioCase{"AllEmpty", "", "", "", "", "", "", nullptr},
        RatioCase{"AllZero", "0", "0", "0", "0.00", "0.00", "0.00", nullptr},
        RatioCase{"HundredInOne", "100", "0", "0", "0.100", "0.00", "0.00", nullptr},
        RatioCase{"EmptyCountsAsZero", "50", "", "50", "0.50", "", "0.50", nullptr},
        RatioCase{"NegativeKeepsItsSign", "-20", "60", "60", "0.-20", "0.60", "0.60", nullptr},
        RatioCase{"SumOf150Refused", "50", "50", "50", "0.50", "0.50", "0.50", kRatio.c_str()},
        RatioCase{"SumOf99Refused", "60", "15", "24", "0.60", "0.15", "0.24", kRatio.c_str()},
        RatioCase{"LeadingBlanksSkipped", "  60", " 15", "25", "0.60", "0.15", "0.25", nullptr},
        RatioCase{"TrailingPercentSign", "60%", "15 %", "+25", "0.60", "0.15", "0.25", nullptr},
        RatioCase{"DigitsEndAtABlank", "6 0", "15", "79", "0.06", "0.15", "0.79", nullptr},
        RatioCase{"TheWidestNumbersFit", "2147483647", "-2147483547", "0", "0.2147483647",
                  "0.-2147483547", "0.00", nullptr},
        // A text without a whole number is refused before any ratio is stored.
        RatioCase{"AWordRefused", "sixty", "15", "25", "kx20", "127.0.0.2", "255.0.0.0",
                  "Please give the Users Space as a whole number of percent, such as 25."},
        RatioCase{"ASignAloneRefused", "60", "-", "40", "kx20", "127.0.0.2", "255.0.0.0",
                  "Please give the Mail Storage as a whole number of percent, such as 25."},
        RatioCase{"BeyondThirtyTwoBitsRefused", "60", "15", "99999999999", "kx20", "127.0.0.2",
                  "255.0.0.0",
                  "Please give the Web Publish as a whole number of percent, such as 25."}),
    [](const auto& info) { return std::string(info.param.name); });

struct BoxCase {
    const char* name;
    bool mirror; // the record's flags on arrival
    bool clean;
    std::vector<DlgItemId> clicks; // after arrival
    bool mirrorChecked, cleanChecked, mirrorEnabled, cleanEnabled;
};

class DiskBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(DiskBoxes, TheRecordAndTheClicksDecideChecksAndEnabling)
{
    const BoxCase& c = GetParam();
    DiskWizard w(DiskRecord(c.mirror, c.clean));
    for (DlgItemId id : c.clicks)
        w.Click(id);
    EXPECT_EQ(w.Checked(IDC_DISK_MIRROR), c.mirrorChecked);
    EXPECT_EQ(w.Checked(IDC_DISK_CLEAN), c.cleanChecked);
    EXPECT_EQ(w.Enabled(IDC_DISK_MIRROR), c.mirrorEnabled);
    EXPECT_EQ(w.Enabled(IDC_DISK_CLEAN), c.cleanEnabled);
    // Next writes what the boxes show.
    w.sheet->PressNext();
    ASSERT_EQ(w.Template(), IDD_FINISH);
    EXPECT_EQ(IsFlagSet(theSettings.mirrorFlag), c.mirrorChecked);
    EXPECT_EQ(IsFlagSet(theSettings.cleanDiskFlag), c.cleanChecked);
    EXPECT_EQ(theSettings.mirrorFlag[1], '\0');
    EXPECT_EQ(theSettings.cleanDiskFlag[1], '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiskBoxes,
    ::testing::Values(
        BoxCase{"MirrorReported", true, false, {}, true, false, true, false},
        BoxCase{
            "MirrorReportedThenCleared", true, false, {IDC_DISK_MIRROR}, false, false, true, true},
        BoxCase{"CleanReported", false, true, {}, false, true, false, true},
        BoxCase{"NothingReported", false, false, {}, false, false, true, true},
        BoxCase{"MirrorClicked", false, false, {IDC_DISK_MIRROR}, true, false, true, false},
        BoxCase{"CleanClicked", false, false, {IDC_DISK_CLEAN}, false, true, false, true},
        // The question beside a box is its caption: a click on it is a click on the box.
        BoxCase{"MirrorQuestionClicked",
                false,
                false,
                {IDC_DISK_MIRROR_LABEL},
                true,
                false,
                true,
                false},
        BoxCase{"CleanQuestionClickedTwice",
                false,
                false,
                {IDC_DISK_CLEAN_LABEL, IDC_DISK_CLEAN_LABEL},
                false,
                false,
                true,
                true},
        BoxCase{"QuestionOfTheDisabledBox",
                false,
                false,
                {IDC_DISK_CLEAN, IDC_DISK_MIRROR_LABEL},
                false,
                true,
                false,
                true},
        // A disabled box does not take the click.
        BoxCase{"ClickOnTheDisabledBox",
                false,
                false,
                {IDC_DISK_CLEAN, IDC_DISK_MIRROR},
                false,
                true,
                false,
                true},
        BoxCase{"BothReportedMirrorWins", true, true, {}, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiskPage, ARecordFlagClearsTheOtherBoxCheckedOnAnEarlierVisit)
{
    DiskWizard w;
    w.Click(IDC_DISK_CLEAN);
    ASSERT_TRUE(w.Checked(IDC_DISK_CLEAN));
    // Back to the server list and a login to an appliance that reports a mirror.
    w.sheet->PressBack();
    w.sheet->PressBack();
    PretendedServer server;
    server.newServer = 0;
    server.record = DiskRecord(true, false);
    PretendServerForTest(server);
    w.sheet->PressNext();
    w.Choose(0);
    ASSERT_EQ(w.Template(), IDD_DISK);
    EXPECT_TRUE(w.Checked(IDC_DISK_MIRROR));
    EXPECT_FALSE(w.Checked(IDC_DISK_CLEAN));
    EXPECT_TRUE(w.Enabled(IDC_DISK_MIRROR));
    EXPECT_FALSE(w.Enabled(IDC_DISK_CLEAN));
}

TEST(DiskPage, BackWritesNothingAndTheRatiosAreResetOnReturn)
{
    DiskWizard w;
    const std::string before =
        std::string(reinterpret_cast<const char*>(&theSettings), sizeof theSettings);
    const int step = theApp.m_nStep;
    w.Click(IDC_DISK_MIRROR);
    w.Type(IDC_DISK_USERS, QStringLiteral("10"));
    w.Type(IDC_DISK_MAIL, QStringLiteral("10"));
    w.Type(IDC_DISK_WEB, QStringLiteral("80"));
    w.sheet->PressBack();
    EXPECT_EQ(w.Template(), IDD_SELECT);
    EXPECT_EQ(theApp.m_nStep, step - 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&theSettings), sizeof theSettings), before);
    w.sheet->PressNext();
    ASSERT_EQ(w.Template(), IDD_DISK);
    EXPECT_EQ(w.Text(IDC_DISK_USERS), QStringLiteral("60"));
    EXPECT_EQ(w.Text(IDC_DISK_MAIL), QStringLiteral("15"));
    EXPECT_EQ(w.Text(IDC_DISK_WEB), QStringLiteral("25"));
    // The check box keeps its state.
    EXPECT_TRUE(w.Checked(IDC_DISK_MIRROR));
    EXPECT_FALSE(w.Enabled(IDC_DISK_CLEAN));
}

} // namespace
