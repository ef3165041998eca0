// SPDX-License-Identifier: GPL-3.0-or-later
// The service selection page: the item checked at first, kept across Back, and handed to the
// finish page only by Next.
#include <gtest/gtest.h>

#include "ServiceWizard.h"

namespace {

TEST(SelectPage, TheCheckedItemSurvivesBackAndBecomesTheServiceItemOnNext)
{
    ServiceWizard w;
    ASSERT_EQ(w.Template(), IDD_SELECT);
    EXPECT_TRUE(w.Checked(IDC_SELECT_DISK));

    w.Click(IDC_SELECT_RESTORE);
    w.sheet->PressBack();
    ASSERT_EQ(w.sheet->GetActiveIndex(), CommonPage::ServerList);
    w.sheet->PressNext();
    ASSERT_EQ(w.Template(), IDD_SELECT);
    EXPECT_TRUE(w.Checked(IDC_SELECT_RESTORE));
    EXPECT_FALSE(w.Checked(IDC_SELECT_DISK));
    // Only Next confirms the choice.
    EXPECT_EQ(theApp.m_nServiceItem, 0);

    w.sheet->PressNext();
    EXPECT_EQ(w.Template(), IDD_RESTORE);
    EXPECT_EQ(theApp.m_nServiceItem, 2);
    w.sheet->PressBack();
    EXPECT_TRUE(w.Checked(IDC_SELECT_RESTORE));

    // The flash-card reset goes straight to the finish page; no message ever refuses Next.
    w.Choose(4);
    EXPECT_EQ(w.Template(), IDD_FINISH);
    EXPECT_EQ(theApp.m_nServiceItem, 4);
    EXPECT_TRUE(w.boxes.shown.empty());
}

} // namespace
