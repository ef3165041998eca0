// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard sheet: the order of the page hooks, the SetActivePage rule, the title and
// the buttons.
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/CPropertyPage.h"
#include "platform/CPropertySheet.h"
#include "platform/DialogIds.h"
#include "resources/ResourceIds.h"

namespace {

// Runs a CPropertySheet with five recording pages and compares the exact sequence of hook calls it
// makes. The overridden hooks append their name and the page's number to this one log, and TakeLog
// empties it so that the next comparison sees only what came after. What a hook answers or does is
// set beforehand through the page's public fields, so one page class serves all the cases. The log
// is global and outlives the fixture, so SetUp has to clear it.
std::vector<std::string> g_log;

// A page that records its hooks; Next and Back do what the test tells them.
class RecordingPage : public CPropertyPage {
public:
    RecordingPage(int templateId, std::string name) : CPropertyPage(templateId), m_name(name) {}
    bool OnInitDialog() override
    {
        g_log.push_back("init " + m_name);
        return CPropertyPage::OnInitDialog();
    }
    bool OnSetActive() override
    {
        g_log.push_back("set " + m_name);
        // Set on every activation, so the flags a page needs replace those the page before it
        // asked for.
        GetParentSheet()->SetWizardButtons(buttons);
        return CPropertyPage::OnSetActive();
    }
    bool OnKillActive() override
    {
        g_log.push_back("kill " + m_name);
        return CPropertyPage::OnKillActive();
    }
    int OnWizardNext() override
    {
        g_log.push_back("next " + m_name);
        // The request is made while the sheet is still inside this handler, before it has the
        // result; -1 means no request.
        if (jumpTo >= 0)
            GetParentSheet()->SetActivePage(jumpTo);
        // Presses Next from within Next. The flag stays set, so a sheet that took the press would
        // call this hook again without end.
        if (reenter)
            GetParentSheet()->PressNext();
        return result;
    }
    int OnWizardBack() override
    {
        g_log.push_back("back " + m_name);
        if (jumpTo >= 0)
            GetParentSheet()->SetActivePage(jumpTo);
        return result;
    }
    int OnWizardFinish() override
    {
        g_log.push_back("finish " + m_name);
        return finishResult;
    }
    bool OnQueryCancel() override
    {
        g_log.push_back("cancel " + m_name);
        return allowCancel;
    }

    unsigned buttons = PSWIZB_BACK | PSWIZB_NEXT;
    int jumpTo = -1;
    // Shared by Next and Back: 0 lets the move go on, -1 keeps the page.
    int result = 0;
    int finishResult = 1;
    bool reenter = false;
    bool allowCancel = true;

private:
    std::string m_name;
};

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        // Real templates give the pages their captions.
        const int ids[] = {IDD_WELCOME, IDD_SERVER_LIST, IDD_HOST, IDD_LAN, IDD_ISP};
        // Page i logs itself as the digit i, so "set 3" means the page at index 3.
        for (int i = 0; i < 5; ++i) {
            pages.push_back(std::make_unique<RecordingPage>(ids[i], std::to_string(i)));
            sheet.AddPage(pages.back().get());
        }
        pages[4]->buttons = PSWIZB_BACK | PSWIZB_FINISH;
    }
    std::vector<std::string> TakeLog() { return std::exchange(g_log, {}); }

    CPropertySheet sheet{QStringLiteral("Pellory Setup"), nullptr, 0};
    // Owns the pages; the sheet gets bare pointers. Declared after the sheet, so the pages are
    // destroyed first.
    std::vector<std::unique_ptr<RecordingPage>> pages;
};

using Log = std::vector<std::string>;

TEST_F(SheetTest, HooksRunInTheClassLibraryOrder)
{
    sheet.ShowSheet();
    EXPECT_EQ(TakeLog(), (Log{"init 0", "set 0"}));
    sheet.PressNext();
    EXPECT_EQ(TakeLog(), (Log{"next 0", "kill 0", "init 1", "set 1"}));
    sheet.PressBack();
    EXPECT_EQ(TakeLog(), (Log{"back 1", "kill 1", "set 0"})); // created once only
    pages[0]->result = -1;
    sheet.PressNext();
    EXPECT_EQ(TakeLog(), (Log{"next 0"})); // refused: the page stays and is not left
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
}

// Inside a handler SetActivePage only changes the index the move counts from. Next with 2 named
// goes to 2 + 1 = 3, and Back from page 3 with 1 named goes to 1 - 1 = 0.
TEST_F(SheetTest, SetActivePageInsideAHandlerNamesTheStartOfTheOrdinaryMove)
{
    sheet.ShowSheet();
    TakeLog();
    pages[0]->jumpTo = 2;
    sheet.PressNext();
    // Page 2 is named but never activated; the move lands on 3.
    EXPECT_EQ(TakeLog(), (Log{"next 0", "kill 0", "init 3", "set 3"}));
    EXPECT_EQ(sheet.GetActiveIndex(), 3);
    pages[3]->jumpTo = 1;
    sheet.PressBack();
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    // A handler naming its own index moves as usual.
    pages[0]->jumpTo = 0;
    sheet.PressNext();
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
}

// With no handler running, the named page itself is the target: 4 leads to page 4, not 5. The page
// being left gets its kill hook, but no next or back hook is asked.
TEST_F(SheetTest, SetActivePageOutsideAHandlerSwitchesAtOnce)
{
    sheet.SetActivePage(2); // before the window exists: only the start page
    EXPECT_TRUE(TakeLog().empty());
    sheet.ShowSheet();
    EXPECT_EQ(TakeLog(), (Log{"init 2", "set 2"}));
    sheet.SetActivePage(4);
    EXPECT_EQ(TakeLog(), (Log{"kill 2", "init 4", "set 4"}));
}

TEST_F(SheetTest, TitleFollowsThePageAndButtonsFollowTheFlags)
{
    sheet.ShowSheet();
    // The title is the active page's caption, not the text given to the sheet's constructor.
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Welcome To Setup Ostrel Talvane KX20"));
    EXPECT_EQ(sheet.BackButton()->text(), QStringLiteral("< &Back"));
    EXPECT_EQ(sheet.NextButton()->text(), QStringLiteral("&Next >"));
    EXPECT_EQ(sheet.FinishButton()->text(), QStringLiteral("&Finish"));
    EXPECT_EQ(sheet.CancelButton()->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(sheet.NextButton()->isDefault());
    EXPECT_FALSE(sheet.FinishButton()->isVisible());

    sheet.SetActivePage(4);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("ISP Information"));
    EXPECT_FALSE(sheet.NextButton()->isVisible());
    EXPECT_TRUE(sheet.FinishButton()->isVisible());
    EXPECT_TRUE(sheet.FinishButton()->isDefault());

    // Enter presses the default button; a disabled Next ignores presses.
    sheet.SetActivePage(1);
    // Must follow the activation, because OnSetActive has just set the page's own flags, which
    // include Next.
    pages[1]->GetParentSheet()->SetWizardButtons(PSWIZB_BACK);
    TakeLog();
    sheet.PressNext();
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_TRUE(TakeLog().empty());
    sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
}

// The log still holds the hooks of ShowSheet. A single "next 0" after them shows that the inner
// press was dropped before it reached a hook.
TEST_F(SheetTest, APressWhileAHookRunsIsNotASecondMove)
{
    sheet.ShowSheet();
    pages[0]->reenter = true;
    sheet.PressNext();
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(TakeLog(), (Log{"init 0", "set 0", "next 0", "kill 0", "init 1", "set 1"}));
}

TEST_F(SheetTest, FinishClosesOnlyWhenThePageSaysSo)
{
    sheet.ShowSheet();
    sheet.SetActivePage(4);
    pages[4]->finishResult = 0;
    sheet.PressFinish();
    EXPECT_TRUE(sheet.isVisible());
    pages[4]->finishResult = -1; // any non-zero result closes
    sheet.PressFinish();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), IDOK);
}

TEST_F(SheetTest, CancelEscapeAndCloseGoThroughOnQueryCancel)
{
    sheet.ShowSheet();
    pages[0]->allowCancel = false;
    TakeLog();
    // Three ways out, and each has to ask the page exactly once; a refusal leaves the sheet open.
    sheet.PressCancel();
    QTest::keyClick(&sheet, Qt::Key_Escape);
    sheet.close();
    EXPECT_EQ(TakeLog(), (Log{"cancel 0", "cancel 0", "cancel 0"}));
    EXPECT_TRUE(sheet.isVisible());
    pages[0]->allowCancel = true;
    sheet.close();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), IDCANCEL);
}

} // namespace
