// SPDX-License-Identifier: GPL-3.0-or-later
// The welcome page shows the texts of its mode and restarts the step count.
#include <QPushButton>
#include <gtest/gtest.h>

#include "support/WizardFixture.h"

namespace {

// Drives the wizard's first page through a fixture built from a command line, then compares
// control texts, button states and the shared step counter. The first two tests each need a live
// wizard, while the last only loads strings.
TEST(WelcomePage, ShowsTheTextsOfEachModeAndOnlyNext)
{
    struct Case {
        const char* commandLine;
        int firstString;
    } cases[] = {{"kx20-setup", IDS_WELCOME_SETUP_TEXT1},
                 {"kx20-setup service", IDS_WELCOME_SERVICE_TEXT1}};
    for (const Case& c : cases) {
        // A new wizard is built for each case and destroyed at the end of its pass, so the two
        // modes never overlap.
        WizardFixture w(QString::fromUtf8(c.commandLine));
        ASSERT_EQ(w.Template(), IDD_WELCOME);
        // Control and string ids advance together: i = 2 compares IDC_WELCOME_TEXT1 + 2 with
        // firstString + 2. Both runs of five ids must therefore stay consecutive and in the same
        // order.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w.Page()->GetDlgItemText(IDC_WELCOME_TEXT1 + i),
                      CDialog::LoadString(c.firstString + i))
                << c.commandLine << " control " << IDC_WELCOME_TEXT1 + i;
        EXPECT_EQ(w.Page()->GetDlgItemText(IDC_WELCOME_STEP), QStringLiteral("Step1 : Welcome"));
        EXPECT_EQ(w.sheet->windowTitle(), QStringLiteral("Welcome To Setup Ostrel Talvane KX20"));
        EXPECT_FALSE(w.sheet->BackButton()->isEnabled());
        EXPECT_TRUE(w.sheet->NextButton()->isEnabled());
        EXPECT_TRUE(w.sheet->NextButton()->isDefault());
        EXPECT_EQ(theApp.m_nStep, 1);
    }
}

TEST(WelcomePage, ReturningRestartsTheStepCount)
{
    WizardFixture w(QStringLiteral("kx20-setup"));
    w.sheet->PressNext();
    w.sheet->PressNext();
    // Two moves from step 1 give 3. Without this check, a counter that never moved would also pass
    // the final comparison with 1.
    EXPECT_EQ(theApp.m_nStep, 3);
    w.sheet->PressBack();
    w.sheet->PressBack();
    EXPECT_EQ(w.Template(), IDD_WELCOME);
    EXPECT_EQ(theApp.m_nStep, 1);
}

TEST(WelcomePage, SetupTextsMentionTheProduct)
{
    // The English welcome paragraph names the appliance it sets up.
    EXPECT_TRUE(CDialog::LoadString(IDS_WELCOME_SETUP_TEXT1)
                    .contains(QStringLiteral("Ostrel Talvane KX20")));
    // The match is case-sensitive and needs the name unbroken, so a line break inside it would
    // fail.
    EXPECT_TRUE(CDialog::LoadString(IDS_WELCOME_SERVICE_TEXT1)
                    .contains(QStringLiteral("Ostrel Talvane KX20")));
}

} // namespace
