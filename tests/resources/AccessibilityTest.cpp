// SPDX-License-Identifier: GPL-3.0-or-later
// Every control a person can use is reached by Tab and has a name a screen reader reads; the
// side picture is an image, not a button; lists and the progress bar have short names; step
// titles are headings, fields are named by their labels and say when they are required, and
// status lines announce what they say.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

#include "platform/DialogIds.h"
#include "platform/LabelRoles.h"
#include "support/WizardFixture.h"

namespace {

// Covers the wizard with service mode off, as the first argument says. The callback gets one
// activated page at a time and filters its child widgets down to fields, lists and buttons before
// checking focus and name.
TEST(Accessibility, EveryControlOfEveryPageIsNamedAndReachedByTab)
{
    ForEachActivatedPage(false, [](CWizardPage* page) {
        for (QWidget* w : page->GetSafeHwnd()->findChildren<QWidget*>()) {
            const int id = GetDlgCtrlID(w);
            // The side picture is left out by its id, because a cast to QAbstractButton can't tell
            // a picture drawn by a button class from a real button.
            const bool usable =
                qobject_cast<QLineEdit*>(w) != nullptr ||
                qobject_cast<QAbstractItemView*>(w) != nullptr ||
                (qobject_cast<QAbstractButton*>(w) != nullptr && id != IDC_SIDE_PICTURE);
            // A widget without a positive control id is passed over, even if it is a button or a
            // list.
            if (id <= 0 || !usable)
                continue;
            // TabFocus is one bit of the policy, so StrongFocus and WheelFocus pass as well, while
            // ClickFocus and NoFocus fail.
            EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus)
                << "page " << page->GetTemplateId() << " control " << id
                << " is not reached by Tab";
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            // In a lambda a fatal assertion returns from the lambda alone: the null pointer is not
            // used, and the remaining controls of this page go unchecked.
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
    // Guards against a tree that loops back on itself. The root has depth 0, so levels 0 to 29 are
    // visited; a deeper node fails the test and ends its own branch, while its siblings are still
    // walked.
    ASSERT_LT(depth, 30);
    visit(node);
    for (int i = 0; i < node->childCount(); ++i) {
        // An index below childCount() can still give no interface, and `visit` relies on getting a
        // node that isn't null.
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
            // The page must be active before its template id is read and the tree is walked, since
            // pages that are not active are hidden and filtered out below.
            wizard.sheet->SetActivePage(index);
            const int page = wizard.Template();
            int pictures = 0;
            // The walk starts at the sheet, not at the page, so buttons the sheet itself shows
            // around the page are checked too.
            Walk(QAccessible::queryAccessibleInterface(wizard.sheet.get()),
                 [&](QAccessibleInterface* a) {
                     QWidget* w = qobject_cast<QWidget*>(a->object());
                     // Nodes such as list items may have no widget behind them. isVisibleTo asks
                     // about visibility relative to the sheet, so the answer doesn't depend on the
                     // sheet being on screen.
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
            // Zero would mean that the picture is missing or hidden; without this count the checks
            // above would pass without having run.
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
                             // The variant becomes the test's suffix, such as "1041", so two rows
                             // with the same variant would clash.
                             return std::to_string(info.param.variant);
                         });

QAccessibleInterface* Accessible(CWizardPage* page, DlgItemId id)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(page->GetDlgItem(id));
    EXPECT_NE(a, nullptr) << "control " << id;
    return a;
}

class AccessibleTexts : public ::testing::TestWithParam<int> {};

TEST_P(AccessibleTexts, StepTitlesAreHeadingsNamedOnOneLineWithTheirTextsKeptAsTheyAre)
{
    ScopedStringVariant variant(GetParam());
    // The server list's title, which breaks its line, as ForEachActivatedPage numbers it.
    const std::map<int, QString> serverList = {
        {1033, QStringLiteral("Step9 : Select Server to Configure")},
        {1041, QStringLiteral("ステップ9：設定するサーバーの選択")}};
    int headings = 0;
    for (bool serviceMode : {false, true}) {
        ForEachActivatedPage(serviceMode, [&](CWizardPage* page) {
            const StepLabel* step = StepLabelOf(page->GetTemplateId());
            ASSERT_NE(step, nullptr);
            QAccessibleInterface* a = Accessible(page, step->control);
            const QString name = a->text(QAccessible::Name);
            EXPECT_EQ(a->role(), QAccessible::Heading) << "page " << page->GetTemplateId();
            EXPECT_FALSE(name.isEmpty());
            EXPECT_FALSE(name.contains(u'\n')) << name.toStdString();
            EXPECT_EQ(name, name.trimmed()) << name.toStdString();
            EXPECT_FALSE(name.endsWith(u':') || name.endsWith(QChar(0xFF1A))) << name.toStdString();
            // What the page shows is untouched.
            EXPECT_EQ(page->GetDlgItemText(step->control),
                      BuildStepLabel(page->LoadString(step->string),
                                     step->string == IDS_STEP_WELCOME ? 1 : 9));
            if (page->GetTemplateId() == IDD_SERVER_LIST) {
                EXPECT_EQ(name, serverList.at(GetParam()));
            }
            ++headings;
        });
    }
    EXPECT_EQ(headings, 2 * 14); // every page of the sheet, in both modes
}

TEST_P(AccessibleTexts, FieldsAreNamedByTheirLabelsWithoutTheColonAndRequiredOnesSayIt)
{
    ScopedStringVariant variant(GetParam());
    const QString required =
        GetParam() == 1041 ? QStringLiteral("必須") : QStringLiteral("Required");
    // The field beside each "(Required)" mark.
    const std::vector<DlgItemId> requiredFields = {
        IDC_HOST_COMPUTER_NAME, IDC_HOST_DOMAIN,    IDC_LAN_IP,      IDC_LAN_MASK,
        IDC_LAN_GATEWAY,        IDC_SHARE_COMPUTER, IDC_SHARE_FOLDER};
    int checked = 0;
    ForEachActivatedPage(true, [&](CWizardPage* page) {
        for (auto* edit : page->GetSafeHwnd()->findChildren<QLineEdit*>()) {
            const DlgItemId id{page->GetTemplateId(), GetDlgCtrlID(edit)};
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
            const QString name = a->text(QAccessible::Name);
            const QString label = page->GetDlgItemLabel(id);
            ASSERT_FALSE(label.isEmpty()) << "control " << id;
            // "Computer Name :" names its box "Computer Name", "コンピューター名：" names it
            // "コンピューター名".
            EXPECT_TRUE(label.startsWith(name) && !name.isEmpty())
                << label.toStdString() << " / " << name.toStdString();
            EXPECT_FALSE(name.endsWith(u':') || name.endsWith(QChar(0xFF1A)) || name.endsWith(u' '))
                << name.toStdString();
            const bool isRequired =
                std::any_of(requiredFields.begin(), requiredFields.end(), [&](DlgItemId r) {
                    return r == id && r.BelongsTo(page->GetTemplateId());
                });
            EXPECT_EQ(a->text(QAccessible::Description), isRequired ? required : QString())
                << "control " << id << " " << name.toStdString();
            ++checked;
        }
    });
    EXPECT_GT(checked, 20);
}

// A status line is named by what it says, so that the change of its name that each new text
// brings announces it (the accessibility bus carries it: tests/install/wayland_drive.py).
TEST_P(AccessibleTexts, StatusLinesAreStatusBarsNamedByWhatTheySay)
{
    ScopedStringVariant variant(GetParam());
    ForEachActivatedPage(false, [&](CWizardPage* page) {
        if (page->GetTemplateId() != IDD_FINISH && page->GetTemplateId() != IDD_SERVER_LIST)
            return;
        const DlgItemId status =
            page->GetTemplateId() == IDD_FINISH ? IDC_FINISH_STATUS : IDC_LIST_STATUS;
        QWidget* label = page->GetDlgItem(status);
        QAccessibleInterface* a = Accessible(page, status);
        EXPECT_EQ(a->role(), QAccessible::StatusBar);
        for (const QString& text : {QStringLiteral("Sending the package: 45 %."),
                                    QStringLiteral("Waiting\nfor the appliance"), QString()}) {
            page->SetDlgItemText(status, text);
            EXPECT_EQ(a->text(QAccessible::Name), SingleLineText(text));
            // A label with a name of its own would announce no change of its text.
            EXPECT_TRUE(label->accessibleName().isEmpty());
            // The label shows the text as it was set.
            EXPECT_EQ(page->GetDlgItemText(status), text);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Variants, AccessibleTexts, ::testing::Values(1033, 1041));

} // namespace
