// SPDX-License-Identifier: GPL-3.0-or-later
// The running wizard's message to a user who started the other mode: in front, not blocking
// the wizard, one at a time, in the language of the texts.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/OtherModeNotice.h"
#include "support/ModalHelpers.h"

namespace {

// Each case calls ShowOtherModeNotice twice on one parent window and checks that a single box
// results, with the right parent, modality, caption and opening words. Notices() looks the box up
// by object name among the visible top-level widgets. The string variant and translations are set
// before the first call, since the expected texts belong to that variant. Clicking OK must then
// remove the box, not merely hide it.
std::vector<QMessageBox*> Notices()
{
    std::vector<QMessageBox*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(kOtherModeNoticeName) && w->isVisible())
            found.push_back(qobject_cast<QMessageBox*>(w));
    }
    return found;
}

struct NoticeCase {
    int variant;
    // Mode of the wizard already open: true expects the caption "KX20 Service" and a text saying
    // that Setup was started.
    bool runningService;
    const char* caption;
    const char* starts;
};

class OtherModeNotice : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(OtherModeNotice, OneBoxInFrontOfTheWizardThatLeavesItUsable)
{
    const NoticeCase& c = GetParam();
    ScopedStringVariant variant(c.variant);
    QWidget wizard;
    wizard.show();

    ShowOtherModeNotice(&wizard, c.runningService);
    ShowOtherModeNotice(&wizard, c.runningService); // a second copy started
    const std::vector<QMessageBox*> notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    QMessageBox* box = notices.front();
    EXPECT_EQ(box->parentWidget(), &wizard);
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_TRUE(box->text().startsWith(QString::fromUtf8(c.starts))) << box->text().toStdString();

    // OK closes it for good.
    box->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(wizard.findChildren<QMessageBox*>().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OtherModeNotice,
    ::testing::Values(
        NoticeCase{1033, false, "KX20 Setup",
                   "KX20 Service was started while this setup wizard is open. Service mode needs "
                   "this wizard closed first"},
        NoticeCase{1033, true, "KX20 Service",
                   "KX20 Setup was started while this service wizard is open. Setup mode needs "
                   "this wizard closed first"},
        NoticeCase{1041, false, "KX20 セットアップ",
                   "このセットアップウィザードが開いている間に「KX20 保守」が起動されました。"},
        NoticeCase{1041, true, "KX20 保守",
                   "この保守ウィザードが開いている間に「KX20 セットアップ」が起動されました。"}),
    [](const ::testing::TestParamInfo<NoticeCase>& info) {
        return std::to_string(info.param.variant) +
               (info.param.runningService ? "_Service" : "_Setup");
    });

} // namespace
