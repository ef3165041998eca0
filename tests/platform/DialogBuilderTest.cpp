// SPDX-License-Identifier: GPL-3.0-or-later
// Templates become widgets: sizes in dialog units, ids, labels as names, radio groups,
// tab order; and a lookup by an id the dialog does not hold.
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/CDialog.h"
#include "platform/CDialogBuilder.h"
#include "platform/DialogIds.h"
#include "platform/LabelRoles.h"
#include "resources/ResourceIds.h"

namespace {

// The sample template's own ids.
enum : int {
    // Builds one small template into a plain QWidget and checks the widgets that result: geometry,
    // styles, accessible names, radio groups and focus order. Each test makes its own dialog from
    // the shared constant template, so checks, focus and renamed labels do not carry over.
    // Controls are found again by id through FindDlgItem. The ids below tie the template's rows to
    // the expectations.
    IDD_SAMPLE = 900,
    IDC_USER_LABEL = 10,
    IDC_USER = 11,
    IDC_SECRET = 12,
    IDC_AUTOMATIC = 13,
    IDC_FIRST = 20, // the first radio group: IDC_FIRST and IDC_SECOND
    IDC_FIRST_LABEL = 21,
    IDC_SECOND = 22,
    IDC_OTHER_GROUP = 23,
    IDC_PICTURE = 30,
    IDC_DISABLED_EDIT = 31,
    // Used by no row of the template, for the lookup that must find nothing.
    IDC_ABSENT = 99,
};

// The order of the rows matters: it sets the Tab order, and a radio group runs from one CS_GROUP
// button to the next. The label between IDC_FIRST and IDC_SECOND does not split their group. The
// id that ends a Static row is the control the label names, which gives the captionless IDC_FIRST
// its name.
const DlgTemplate kSample = {
    IDD_SAMPLE,
    "Sample",
    200,
    100,
    {
        {IDC_USER_LABEL, CtlKind::Static, 5, 5, 50, 10, CS_NONE, "User &name :", IDC_USER},
        {IDC_USER, CtlKind::Edit, 60, 5, 100, 13, CS_NONE, ""},
        {IDC_SECRET, CtlKind::Edit, 60, 20, 100, 13, CS_PASSWORD, ""},
        {IDC_AUTOMATIC, CtlKind::CheckBox, 5, 40, 150, 12, CS_NONE,
         "Obtain an address automatically"},
        {IDC_FIRST, CtlKind::RadioButton, 5, 55, 12, 12, CS_GROUP, ""},
        {IDC_FIRST_LABEL, CtlKind::Static, 20, 55, 100, 10, CS_NONE, "First item", IDC_FIRST},
        {IDC_SECOND, CtlKind::RadioButton, 5, 68, 12, 12, CS_NONE, ""},
        {IDC_OTHER_GROUP, CtlKind::RadioButton, 5, 81, 12, 12, CS_GROUP, ""},
        {IDC_PICTURE, CtlKind::OwnerDraw, 150, 40, 40, 50, CS_DISABLED | CS_NOTABSTOP, ""},
        {IDC_DISABLED_EDIT, CtlKind::Edit, 60, 81, 60, 13, CS_DISABLED, ""},
    },
};

TEST(DialogBuilder, DialogUnitsScaleWithTheBaseUnits)
{
    const QSize base(7, 14);
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height, rounded to nearest: 1 x 7 / 4 = 1.75 gives 2, 50 x 14 / 8 = 87.5 gives 88, 97 x 7 /
    // 4 = 169.75 gives 170 and 171 x 14 / 8 = 299.25 gives 299.
    EXPECT_EQ(CDialogBuilder::MapDialogRect(QRect(1, 50, 97, 171), base), QRect(2, 88, 170, 299));
    EXPECT_EQ(CDialogBuilder::MapDialogRect(QRect(0, 0, 4, 8), QSize(6, 13)), QRect(0, 0, 6, 13));
    const QSize units = CDialogBuilder::BaseUnits(CDialogBuilder::DialogFont());
    // The real font differs between systems, so only lower bounds are checked.
    EXPECT_GT(units.width(), 3);
    EXPECT_GT(units.height(), 8);
}

TEST(DialogBuilder, ControlsCarryTheirIdsKindsAndStyles)
{
    QWidget dialog;
    CDialogBuilder::Build(kSample, &dialog);
    const QSize base = CDialogBuilder::BaseUnits(CDialogBuilder::DialogFont());
    EXPECT_EQ(dialog.minimumSize(),
              CDialogBuilder::MapDialogRect(QRect(0, 0, 200, 100), base).size());
    for (const DlgControl& c : kSample.controls) {
        QWidget* w = FindDlgItem(&dialog, c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(GetDlgCtrlID(w), c.id);
        EXPECT_EQ(w->geometry(), CDialogBuilder::MapDialogRect(QRect(c.x, c.y, c.cx, c.cy), base));
    }
    EXPECT_EQ(qobject_cast<QLineEdit*>(FindDlgItem(&dialog, IDC_SECRET))->echoMode(),
              QLineEdit::Password);
    EXPECT_FALSE(FindDlgItem(&dialog, IDC_PICTURE)->isEnabled());
    EXPECT_EQ(FindDlgItem(&dialog, IDC_PICTURE)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(FindDlgItem(&dialog, IDC_ABSENT), nullptr);
}

TEST(DialogBuilder, LabelsNameTheirControlsForScreenReaders)
{
    QWidget dialog;
    CDialogBuilder::Build(kSample, &dialog);
    const auto name = [&](int id) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(FindDlgItem(&dialog, id));
        return a != nullptr ? a->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(qobject_cast<QLabel*>(FindDlgItem(&dialog, IDC_USER_LABEL))->buddy(),
              FindDlgItem(&dialog, IDC_USER));
    // The field's name is the label's text without its colon.
    EXPECT_EQ(name(IDC_USER), QStringLiteral("User name"));
    EXPECT_EQ(name(IDC_AUTOMATIC), QStringLiteral("Obtain an address automatically"));
    EXPECT_EQ(name(IDC_FIRST), QStringLiteral("First item"));
    // A label's text set later renames its control.
    auto* label = qobject_cast<QLabel*>(FindDlgItem(&dialog, IDC_USER_LABEL));
    label->setText(QStringLiteral("Login\n:"));
    ChangedLabelText(label);
    EXPECT_EQ(name(IDC_USER), QStringLiteral("Login"));
}

TEST(DialogBuilder, APictureIsAnUnnamedImageThatTakesNoFocus)
{
    QWidget dialog;
    CDialogBuilder::Build(kSample, &dialog);
    QWidget* picture = FindDlgItem(&dialog, IDC_PICTURE);
    EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(picture);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Graphic);
    EXPECT_TRUE(a->text(QAccessible::Name).isEmpty());
    EXPECT_FALSE(a->state().focusable);
    // The interface for actions exists but offers none, so a screen reader does not present the
    // picture as something to press.
    ASSERT_NE(a->actionInterface(), nullptr);
    EXPECT_TRUE(a->actionInterface()->actionNames().isEmpty());
}

TEST(DialogBuilder, AClickOnTheLabelOfACaptionlessButtonClicksIt)
{
    QWidget dialog;
    CDialogBuilder::Build(kSample, &dialog);
    dialog.show();
    auto* first = qobject_cast<QRadioButton*>(FindDlgItem(&dialog, IDC_FIRST));
    auto* second = qobject_cast<QRadioButton*>(FindDlgItem(&dialog, IDC_SECOND));
    QWidget* label = FindDlgItem(&dialog, IDC_FIRST_LABEL);
    QSignalSpy clicked(first, &QAbstractButton::clicked);
    second->setChecked(true);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(first->isChecked());
    EXPECT_EQ(clicked.count(), 1); // what OnClicked handlers run on
    EXPECT_EQ(dialog.focusWidget(), first);

    // A press that ends outside the label is no click; nor is a right click, nor one on the
    // label of a disabled button.
    second->setChecked(true);
    QTest::mousePress(label, Qt::LeftButton);
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-5, -5));
    QTest::mouseClick(label, Qt::RightButton);
    first->setEnabled(false);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(second->isChecked());
    EXPECT_EQ(clicked.count(), 1);
}

TEST(DialogBuilder, RadioGroupsStartAtTheGroupStyleAndTabFollowsTemplateOrder)
{
    QWidget dialog;
    CDialogBuilder::Build(kSample, &dialog);
    auto* rFirst = qobject_cast<QRadioButton*>(FindDlgItem(&dialog, IDC_FIRST));
    auto* rSecond = qobject_cast<QRadioButton*>(FindDlgItem(&dialog, IDC_SECOND));
    auto* rOther = qobject_cast<QRadioButton*>(FindDlgItem(&dialog, IDC_OTHER_GROUP));
    // Checked first because two buttons without a group would also compare equal below.
    ASSERT_NE(rFirst->group(), nullptr);
    EXPECT_EQ(rFirst->group(), rSecond->group());
    EXPECT_NE(rFirst->group(), rOther->group());
    rFirst->setChecked(true);
    rOther->setChecked(true);
    EXPECT_TRUE(rFirst->isChecked()); // another group
    rSecond->setChecked(true);
    EXPECT_FALSE(rFirst->isChecked());

    // The focus chain visits the focusable controls in template order.
    std::vector<int> order;
    // The focus chain is a ring, so the walk ends on returning to the dialog. The filter leaves
    // out the labels and the picture, which do not take Tab focus.
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            order.push_back(GetDlgCtrlID(w));
    }
    // The disabled edit box is listed because the walk looks at focus policy only; pressing Tab
    // would pass over it.
    EXPECT_EQ(order, (std::vector<int>{IDC_USER, IDC_SECRET, IDC_AUTOMATIC, IDC_FIRST, IDC_SECOND,
                                       IDC_OTHER_GROUP, IDC_DISABLED_EDIT}));
}

// Control numbers repeat across dialogs: the local network page's lease box has the number of
// the host page's computer name box.
TEST(DialogLookups, AForeignIdFailsLoudlyWhenStrictAndFindsByNumberOtherwise)
{
    static_assert(static_cast<int>(IDC_LAN_LEASE) == static_cast<int>(IDC_HOST_COMPUTER_NAME));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QWidget host;
    CDialogBuilder::Build(*FindDialogTemplate(IDD_HOST), &host);
    CDialog unbuilt(IDD_HOST);
    ASSERT_TRUE(StrictDlgItemLookups());
    EXPECT_DEATH(
        FindDlgItem(&host, IDC_LAN_LEASE),
        "control id 1015 of dialog 112 looked up in dialog 109 \\(\"Network Configuration");
    // A number that went through an int is checked by number alone.
    EXPECT_DEATH(FindDlgItem(&host, static_cast<int>(IDC_LIST_SERVERS)),
                 "control id 1004 looked up in dialog 109 .* whose template does not hold it");
    EXPECT_DEATH(unbuilt.GetDlgItem(IDC_LAN_LEASE), "control id 1015 of dialog 112");
    EXPECT_NE(FindDlgItem(&host, IDC_HOST_COMPUTER_NAME), nullptr);

    // A shipped build: the lookup goes by number, as it always did.
    SetStrictDlgItemLookups(false);
    EXPECT_EQ(FindDlgItem(&host, IDC_LAN_LEASE), FindDlgItem(&host, IDC_HOST_COMPUTER_NAME));
    EXPECT_EQ(FindDlgItem(&host, static_cast<int>(IDC_LIST_SERVERS)), nullptr);
    EXPECT_EQ(unbuilt.GetDlgItem(IDC_LAN_LEASE), nullptr);
    SetStrictDlgItemLookups(true);
}

} // namespace
