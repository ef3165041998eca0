// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CDataExchange.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "platform/CWnd.h"
#include "platform/DialogIds.h"

void DDX_Control(CDataExchange* pDX, DlgItemId id, CWnd& control)
{
    if (control.GetSafeHwnd() == nullptr)
        control.SubclassDlgItem(id, pDX->m_pDlgWnd);
}

void DDX_Radio(CDataExchange* pDX, DlgItemId firstId, int& value)
{
    auto* first = qobject_cast<QAbstractButton*>(FindDlgItem(pDX->m_pDlgWnd, firstId));
    if (first == nullptr)
        return;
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
    for (qsizetype i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(i == value);
    if (exclusive)
        group->setExclusive(true);
}
