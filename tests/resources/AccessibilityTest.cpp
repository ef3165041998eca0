// Every control a person can use is reached by Tab and has a name a screen reader reads.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "platform/DialogIds.h"
#include "support/WizardFixture.h"

namespace {

TEST(Accessibility, EveryControlOfEveryPageIsNamedAndReachedByTab)
{
    ForEachActivatedPage(false, [](CWizardPage* page) {
        for (QWidget* w : page->GetSafeHwnd()->findChildren<QWidget*>()) {
            const int id = GetDlgCtrlID(w);
            const bool usable =
                qobject_cast<QLineEdit*>(w) != nullptr ||
                qobject_cast<QAbstractItemView*>(w) != nullptr ||
                (qobject_cast<QAbstractButton*>(w) != nullptr && id != IDC_SIDE_PICTURE);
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
    });
}

} // namespace
