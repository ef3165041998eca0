// Every control a person can use is reached by Tab and has a name a screen reader reads.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "app/CAllControlsSheet.h"
#include "app/CSetupApp.h"
#include "platform/DialogIds.h"
#include "support/ModalHelpers.h"

namespace {

TEST(Accessibility, EveryControlOfEveryPageIsNamedAndReachedByTab)
{
    FakeMessageBox boxes;
    theApp.ResetSharedState();
    AfxSetCommandLine(QStringLiteral("x"));
    CAllControlsSheet sheet(QStringLiteral("Pellory Setup"), nullptr, 0);
    QWidget host;
    CWizardPage* pages[] = {&sheet.m_welcomePage,  &sheet.m_viewHostPage, &sheet.m_networkPage,
                            &sheet.m_network1Page, &sheet.m_ispinfoPage,  &sheet.m_ispinfo1Page,
                            &sheet.m_finishPage,   &sheet.m_servicePage,  &sheet.m_sselectPage,
                            &sheet.m_backupPage,   &sheet.m_restorePage,  &sheet.m_updatePage,
                            &sheet.m_languagePage, &sheet.m_passwordPage};
    for (CWizardPage* page : pages) {
        page->Create(&host);
        page->OnSetActive();
        for (QWidget* w : page->GetSafeHwnd()->findChildren<QWidget*>()) {
            const int id = GetDlgCtrlID(w);
            const bool usable = qobject_cast<QLineEdit*>(w) != nullptr ||
                                qobject_cast<QAbstractItemView*>(w) != nullptr ||
                                (qobject_cast<QAbstractButton*>(w) != nullptr && id != 1005);
            if (id <= 0 || !usable)
                continue;
            EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus)
                << "page " << page->GetTemplateId() << " control " << id
                << " is not reached by Tab";
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                << "page " << page->GetTemplateId() << " control " << id << " has no name";
        }
    }
    AfxSetCommandLine(QString());
}

} // namespace
