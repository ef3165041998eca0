#include "discovery/CViewHostPage.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CViewHostPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    SetupColumns();
    return true;
}

void CViewHostPage::SetupColumns()
{
    auto* list = qobject_cast<QTreeWidget*>(GetDlgItem(1004));
    if (list == nullptr)
        return;
    const int w = list->width() / 3;
    list->setColumnCount(2);
    list->setHeaderLabels({LoadString(1).left(49), LoadString(2).left(49)});
    list->header()->resizeSection(0, w);
    list->header()->resizeSection(1, 2 * w);
    list->headerItem()->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    list->headerItem()->setTextAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
}

bool CViewHostPage::OnSetActive()
{
    // Until discovery lists the appliances, Next leads on without a choice.
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1054, 18}, {1055, 19}});
    SetStepLabel(1098, 63);
    return CWizardPage::OnSetActive();
}

int CViewHostPage::OnWizardNext()
{
    App().m_nStep += 1;
    return 0;
}

int CViewHostPage::OnWizardBack()
{
    App().m_nStep -= 1;
    return 0;
}

bool CViewHostPage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
