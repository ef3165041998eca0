// SPDX-License-Identifier: GPL-3.0-or-later
// Cancel, Escape and the window's close button all ask first; the caption names the mode
// of the page, and only OK lets the wizard close.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/DialogIds.h"
#include "support/SelectionRadios.h"
#include "support/WizardFixture.h"

namespace {

// Checks the question a wizard sheet asks before it is abandoned, on each listed page in both
// modes and for each way of asking. WalkTo drives the sheet from its first page to a given
// template. After that the tests queue replies in the fixture's fake message box, trigger the
// cancel and read back what was shown and whether the sheet stayed visible. The last test swaps
// the fake for a real QMessageBox through the static Services setting, so it has to put the fake
// back at the end.
const QString kCancelText =
    QStringLiteral("Setup is not complete. Are you sure you want to terminate the installation?");

// Walks to the page with `templateId` by Next (preparing the pages that need it).
void WalkTo(WizardFixture& w, int templateId, int serviceItem = 0)
{
    theApp.m_bNewServer = 1;
    for (int guard = 0; guard < 10 && w.Template() != templateId; ++guard) {
        if (w.Template() == IDD_PASSWORD) {
            w.Page()->SetDlgItemText(IDC_PASSWORD, QStringLiteral("secret"));
            w.Page()->SetDlgItemText(IDC_PASSWORD_CONFIRM, QStringLiteral("secret"));
        }
        if (w.Template() == IDD_SELECT)
            w.Page()->CheckDlgButton(kSelectionRadios[serviceItem], BST_CHECKED);
        w.sheet->PressNext();
    }
    ASSERT_EQ(w.Template(), templateId);
}

// One walk and the caption expected at its end. serviceItem matters only when the walk passes
// IDD_SELECT, so the other rows leave it 0.
struct CaptionCase {
    const char* commandLine;
    int templateId;
    int serviceItem;
    const char* caption;
};

class CancelCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CancelCaption, EveryPageAsksWithItsCaptionAndStaysOnCancel)
{
    const CaptionCase& c = GetParam();
    WizardFixture w(QString::fromUtf8(c.commandLine));
    WalkTo(w, c.templateId, c.serviceItem);
    const int index = w.sheet->GetActiveIndex();

    w.boxes.answers = {IDCANCEL};
    w.sheet->PressCancel();
    // The list is not cleared after the walk, so a box raised on the way would fail this too. It
    // must be an ASSERT, because the next lines index element 0.
    ASSERT_EQ(w.boxes.shown.size(), 1u);
    EXPECT_EQ(w.boxes.shown[0].text, kCancelText);
    EXPECT_EQ(w.boxes.shown[0].caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(w.boxes.shown[0].type, static_cast<unsigned>(MB_OKCANCEL)); // no icon
    EXPECT_TRUE(w.sheet->isVisible());
    EXPECT_EQ(w.sheet->GetActiveIndex(), index);
}

INSTANTIATE_TEST_SUITE_P(
    AllPages, CancelCaption,
    ::testing::Values(CaptionCase{"kx20-setup", IDD_WELCOME, 0, "KX20 Setup"},
                      CaptionCase{"kx20-setup", IDD_SERVER_LIST, 0, "KX20 Setup"},
                      CaptionCase{"kx20-setup", IDD_HOST, 0, "KX20 Setup"},
                      CaptionCase{"kx20-setup", IDD_LAN, 0, "KX20 Setup"},
                      CaptionCase{"kx20-setup", IDD_ISP, 0, "KX20 Setup"},
                      CaptionCase{"kx20-setup", IDD_INTERNET, 0, "KX20 Setup"},
                      CaptionCase{"kx20-setup", IDD_PASSWORD, 0, "KX20 Setup"},
                      CaptionCase{"kx20-setup", IDD_LANGUAGE, 0, "KX20 Setup"},
                      CaptionCase{"kx20-setup", IDD_FINISH, 0, "KX20 Setup"},
                      // The welcome, server list and finish pages say Setup in service mode.
                      CaptionCase{"kx20-setup service", IDD_WELCOME, 0, "KX20 Setup"},
                      CaptionCase{"kx20-setup service", IDD_SERVER_LIST, 0, "KX20 Setup"},
                      CaptionCase{"kx20-setup service", IDD_SELECT, 0, "KX20 Service"},
                      CaptionCase{"kx20-setup service", IDD_DISK, 0, "KX20 Service"},
                      CaptionCase{"kx20-setup service", IDD_BACKUP, 1, "KX20 Service"},
                      CaptionCase{"kx20-setup service", IDD_RESTORE, 2, "KX20 Service"},
                      CaptionCase{"kx20-setup service", IDD_UPDATE, 3, "KX20 Service"},
                      CaptionCase{"kx20-setup service", IDD_FINISH, 4, "KX20 Setup"}),
    [](const auto& info) {
        // Test names must be unique within the suite. Welcome, server list and finish occur in
        // both modes, so the template id alone would clash; the mode prefix separates them.
        const bool service =
            std::string(info.param.commandLine).find("service") != std::string::npos;
        return std::string(service ? "Service" : "Setup") + std::to_string(info.param.templateId);
    });

TEST(CancelConfirm, CancelKeepsTheInputAndOkCloses)
{
    WizardFixture w(QStringLiteral("kx20-setup"));
    WalkTo(w, IDD_HOST);
    auto* edit = qobject_cast<QLineEdit*>(w.Page()->GetDlgItem(IDC_HOST_COMPUTER_NAME));
    ASSERT_NE(edit, nullptr);
    // keyClicks inserts into what is already there, so the field is emptied first to make the
    // later comparison exact.
    edit->clear();
    QTest::keyClicks(edit, "nas-office");

    w.boxes.answers = {IDCANCEL};
    w.sheet->PressCancel();
    EXPECT_TRUE(w.sheet->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("nas-office"));
    EXPECT_EQ(w.Template(), IDD_HOST);

    w.boxes.answers = {IDOK};
    w.sheet->PressCancel();
    EXPECT_FALSE(w.sheet->isVisible());
    // OK answers the question, not the wizard: the sheet still ends with IDCANCEL.
    EXPECT_EQ(w.sheet->result(), IDCANCEL);
}

TEST(CancelConfirm, EscapeAndTheCloseButtonAskToo)
{
    WizardFixture w(QStringLiteral("kx20-setup"));
    // One answer for each attempt, in order: Escape, the first close, the second close. The counts
    // below are running totals.
    w.boxes.answers = {IDCANCEL, IDCANCEL, IDOK};

    QTest::keyClick(w.sheet.get(), Qt::Key_Escape);
    EXPECT_EQ(w.boxes.shown.size(), 1u);
    EXPECT_TRUE(w.sheet->isVisible());

    EXPECT_FALSE(w.sheet->close()); // the close button's request is refused on Cancel
    EXPECT_EQ(w.boxes.shown.size(), 2u);
    EXPECT_TRUE(w.sheet->isVisible());

    EXPECT_TRUE(w.sheet->close());
    EXPECT_EQ(w.boxes.shown.size(), 3u);
    EXPECT_FALSE(w.sheet->isVisible());
}

// The real message box: Cancel in it keeps the wizard, OK in it closes the wizard.
TEST(CancelConfirmRealBox, AnsweredInTheRealMessageBox)
{
    WizardFixture w(QStringLiteral("kx20-setup"));
    Services::SetMessageBox(nullptr); // the real QMessageBox, not the fixture's fake
    QString seenText;
    QString seenTitle;
    // Builds the handler for one button. The handler outlives this call, so it copies `which`,
    // while the seen strings are references to the test's locals.
    const auto press = [&](QMessageBox::StandardButton which) {
        return [&, which](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr)
                return false;
            // Read before the click, because the click ends the box.
            seenText = box->text();
            seenTitle = box->windowTitle();
            box->button(which)->click();
            return true;
        };
    };
    // Set up before PressCancel, which does not return until the modal box is answered.
    AnswerNextModal(press(QMessageBox::Cancel));
    w.sheet->PressCancel();
    EXPECT_EQ(seenText, kCancelText);
    EXPECT_EQ(seenTitle, QStringLiteral("KX20 Setup"));
    EXPECT_TRUE(w.sheet->isVisible());

    AnswerNextModal(press(QMessageBox::Ok));
    w.sheet->PressCancel();
    EXPECT_FALSE(w.sheet->isVisible());
    // The checks above are EXPECTs, so this line is reached even when one of them fails.
    Services::SetMessageBox(&w.boxes);
}

} // namespace
