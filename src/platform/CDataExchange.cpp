// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CDataExchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>

#include "platform/CWnd.h"
#include "platform/DialogIds.h"

// Moves values between dialog controls and members, with one DDX function per kind of control.
// CDialog::UpdateData makes a CDataExchange and hands it to DoDataExchange, whose DDX calls look a
// control up by id and copy in the direction m_bSaveAndValidate gives. DDX_Control is different:
// it attaches a CWnd and ignores the direction. The others leave the value alone when the control
// is absent or of an unsuitable type.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    if (control.GetSafeHwnd() == nullptr)
        control.SubclassDlgItem(id, pDX->m_pDlgWnd);
}

void DDX_Radio(CDataExchange* pDX, int firstId, int& value)
{
    auto* first = qobject_cast<QAbstractButton*>(FindDlgItem(pDX->m_pDlgWnd, firstId));
    if (first == nullptr)
        return;
    // A button without a group is treated as a group of one, so reading it gives 0 or -1.
    const QList<QAbstractButton*> buttons =
        first->group() != nullptr ? first->group()->buttons() : QList<QAbstractButton*>{first};
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->isChecked()) {
                value = static_cast<int>(i);
                break;
            }
        }
        return;
    }
    // An exclusive group cannot be unchecked button by button; lift it meanwhile.
    QButtonGroup* group = first->group();
    const bool exclusive = group != nullptr && group->exclusive();
    if (exclusive)
        group->setExclusive(false);
    // With value 1 and three buttons, only the second ends up checked; -1 matches no position and
    // clears them all.
    for (qsizetype i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(i == value);
    if (exclusive)
        group->setExclusive(true);
}

void DDX_Text(CDataExchange* pDX, int id, QString& value)
{
    QWidget* w = FindDlgItem(pDX->m_pDlgWnd, id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (pDX->m_bSaveAndValidate)
            value = edit->text();
        else
            edit->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (pDX->m_bSaveAndValidate)
            value = label->text();
        else
            label->setText(value);
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    auto* button = qobject_cast<QAbstractButton*>(FindDlgItem(pDX->m_pDlgWnd, id));
    if (button == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        value = button->isChecked() ? 1 : 0;
    else
        button->setChecked(value != 0);
}
