// Templates become widgets: sizes in dialog units, ids, labels as names, radio groups,
// tab order.
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "platform/CDialogBuilder.h"
#include "platform/DialogIds.h"

namespace {

const DlgTemplate kSample = {
    900,
    "Sample",
    200,
    100,
    {
        {10, CtlKind::Static, 5, 5, 50, 10, CS_NONE, "User &name :", 11},
        {11, CtlKind::Edit, 60, 5, 100, 13, CS_NONE, ""},
        {12, CtlKind::Edit, 60, 20, 100, 13, CS_PASSWORD, ""},
        {13, CtlKind::CheckBox, 5, 40, 150, 12, CS_NONE, "Obtain an address automatically"},
        {20, CtlKind::RadioButton, 5, 55, 12, 12, CS_GROUP, ""},
        {21, CtlKind::Static, 20, 55, 100, 10, CS_NONE, "First item", 20},
        {22, CtlKind::RadioButton, 5, 68, 12, 12, CS_NONE, ""},
        {23, CtlKind::RadioButton, 5, 81, 12, 12, CS_GROUP, ""},
        {30, CtlKind::OwnerDraw, 150, 40, 40, 50, CS_DISABLED | CS_NOTABSTOP, ""},
        {31, CtlKind::Edit, 60, 81, 60, 13, CS_DISABLED, ""},
    },
};

TEST(DialogBuilder, DialogUnitsScaleWithTheBaseUnits)
{
    const QSize base(7, 14);
    EXPECT_EQ(CDialogBuilder::MapDialogRect(QRect(1, 50, 97, 171), base), QRect(2, 88, 170, 299));
    EXPECT_EQ(CDialogBuilder::MapDialogRect(QRect(0, 0, 4, 8), QSize(6, 13)), QRect(0, 0, 6, 13));
    const QSize units = CDialogBuilder::BaseUnits(CDialogBuilder::DialogFont());
    EXPECT_GT(units.width(), 3);
    EXPECT_GT(units.height(), 8);
}

TEST(DialogBuilder, ControlsCarryTheirIdsKindsAndStyles)
{
    QWidget dialog;
    CDialogBuilder::Build(kSample, &dialog);
    const QSize base = CDialogBuilder::BaseUnits(CDialogBuilder::DialogFont());
    EXPECT_EQ(dialog.size(), CDialogBuilder::MapDialogRect(QRect(0, 0, 200, 100), base).size());
    for (const DlgControl& c : kSample.controls) {
        QWidget* w = FindDlgItem(&dialog, c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(GetDlgCtrlID(w), c.id);
        EXPECT_EQ(w->geometry(), CDialogBuilder::MapDialogRect(QRect(c.x, c.y, c.cx, c.cy), base));
    }
    EXPECT_EQ(qobject_cast<QLineEdit*>(FindDlgItem(&dialog, 12))->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(FindDlgItem(&dialog, 30)->isEnabled());
    EXPECT_EQ(FindDlgItem(&dialog, 30)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(FindDlgItem(&dialog, 99), nullptr);
}

TEST(DialogBuilder, LabelsNameTheirControlsForScreenReaders)
{
    QWidget dialog;
    CDialogBuilder::Build(kSample, &dialog);
    const auto name = [&](int id) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(FindDlgItem(&dialog, id));
        return a != nullptr ? a->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(qobject_cast<QLabel*>(FindDlgItem(&dialog, 10))->buddy(), FindDlgItem(&dialog, 11));
    EXPECT_EQ(name(11), QStringLiteral("User name :"));
    EXPECT_EQ(name(13), QStringLiteral("Obtain an address automatically"));
    EXPECT_EQ(name(20), QStringLiteral("First item"));
    // A label's text set later renames its control.
    qobject_cast<QLabel*>(FindDlgItem(&dialog, 10))->setText(QStringLiteral("Login :"));
    EXPECT_EQ(name(11), QStringLiteral("Login :"));
}

TEST(DialogBuilder, RadioGroupsStartAtTheGroupStyleAndTabFollowsTemplateOrder)
{
    QWidget dialog;
    CDialogBuilder::Build(kSample, &dialog);
    auto* r20 = qobject_cast<QRadioButton*>(FindDlgItem(&dialog, 20));
    auto* r22 = qobject_cast<QRadioButton*>(FindDlgItem(&dialog, 22));
    auto* r23 = qobject_cast<QRadioButton*>(FindDlgItem(&dialog, 23));
    ASSERT_NE(r20->group(), nullptr);
    EXPECT_EQ(r20->group(), r22->group());
    EXPECT_NE(r20->group(), r23->group());
    r20->setChecked(true);
    r23->setChecked(true);
    EXPECT_TRUE(r20->isChecked()); // another group
    r22->setChecked(true);
    EXPECT_FALSE(r20->isChecked());

    // The focus chain visits the focusable controls in template order.
    std::vector<int> order;
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            order.push_back(GetDlgCtrlID(w));
    }
    EXPECT_EQ(order, (std::vector<int>{11, 12, 13, 20, 22, 23, 31}));
}

} // namespace
