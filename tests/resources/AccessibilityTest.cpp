// SPDX-License-Identifier: GPL-3.0-or-later
// Every control a person can use is reached by Tab and has a name a screen reader reads; the
// side picture is an image, not a button; lists and the progress bar have short names.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

#include "platform/CTranslations.h"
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

// Calls `visit` for `node` and everything below it in the accessibility tree.
void Walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit,
          int depth = 0)
{
    ASSERT_LT(depth, 30);
    visit(node);
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i))
            Walk(child, visit, depth + 1);
    }
}

bool IsButtonRole(QAccessible::Role role)
{
    return role == QAccessible::PushButton || role == QAccessible::CheckBox ||
           role == QAccessible::RadioButton || role == QAccessible::ButtonMenu;
}

TEST(Accessibility, NoPageShowsAnUnnamedButtonAndTheSidePictureIsAnImage)
{
    for (bool serviceMode : {false, true}) {
        WizardFixture wizard(serviceMode ? QStringLiteral("kx20-setup service")
                                         : QStringLiteral("kx20-setup"));
        // Every page of the mode, as a user walks there.
        for (int index = 0; index < wizard.sheet->GetPageCount(); ++index) {
            wizard.sheet->SetActivePage(index);
            const int page = wizard.Template();
            int pictures = 0;
            Walk(QAccessible::queryAccessibleInterface(wizard.sheet.get()),
                 [&](QAccessibleInterface* a) {
                     QWidget* w = qobject_cast<QWidget*>(a->object());
                     if (w == nullptr || !w->isVisibleTo(wizard.sheet.get()))
                         return;
                     if (GetDlgCtrlID(w) == IDC_SIDE_PICTURE) {
                         ++pictures;
                         EXPECT_EQ(a->role(), QAccessible::Graphic) << "page " << page;
                         EXPECT_FALSE(a->state().focusable) << "page " << page;
                         EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << "page " << page;
                     }
                     if (IsButtonRole(a->role())) {
                         EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty())
                             << "page " << page << ": an unnamed button, control "
                             << GetDlgCtrlID(w);
                     }
                 });
            EXPECT_EQ(pictures, 1) << "page " << page;
        }
    }
}

struct ShortNames {
    int variant;
    const char* servers;
    const char* progress;
};

class AccessibleNames : public ::testing::TestWithParam<ShortNames> {};

TEST_P(AccessibleNames, TheServerListAndTheProgressBarHaveShortNamesInTheTextsLanguage)
{
    const ShortNames& c = GetParam();
    ScopedStringVariant variant(c.variant);
    CTranslations translations;
    translations.Install(c.variant);
    QString servers, progress;
    ForEachActivatedPage(false, [&](CWizardPage* page) {
        const auto name = [page](DlgItemId id) {
            return QAccessible::queryAccessibleInterface(page->GetDlgItem(id))
                ->text(QAccessible::Name);
        };
        if (page->GetTemplateId() == IDD_SERVER_LIST)
            servers = name(IDC_LIST_SERVERS); // after the paragraph above it got its text
        else if (page->GetTemplateId() == IDD_FINISH)
            progress = name(IDC_FINISH_PROGRESS);
    });
    EXPECT_EQ(servers, QString::fromUtf8(c.servers));
    EXPECT_EQ(progress, QString::fromUtf8(c.progress));
}

INSTANTIATE_TEST_SUITE_P(Variants, AccessibleNames,
                         ::testing::Values(ShortNames{1033, "Servers", "Progress"},
                                           ShortNames{1031, "Servers", "Progress"},
                                           ShortNames{1041, "サーバー", "進行状況"}),
                         [](const ::testing::TestParamInfo<ShortNames>& info) {
                             return std::to_string(info.param.variant);
                         });

} // namespace
