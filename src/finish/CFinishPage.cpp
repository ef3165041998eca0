#include "finish/CFinishPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CFinishPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    m_bOpenAdminPage = true;
    m_bPackageChosen = false;
    OnClicked(1021, [this] { OnOpenAdminClicked(); });
    return true;
}

bool CFinishPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    if (App().m_bServiceMode) {
        for (int id : {1045, 1046, 1047})
            SetDlgItemText(id, QString());
        ShowDlgItem(1021, false);
    } else {
        // The administration text; its addresses come from the appliance's record.
        SetTexts({{1045, 69}, {1046, 70}, {1047, 71}});
    }
    SetTexts({{1103, 72}, {1104, 73}, {1105, 74}});
    SetStepLabel(1035, 68);
    CheckDlgButton(1021, 1);
    m_bOpenAdminPage = true;
    return CWizardPage::OnSetActive();
}

void CFinishPage::OnOpenAdminClicked()
{
    m_bOpenAdminPage = !m_bOpenAdminPage;
}

int CFinishPage::OnWizardBack()
{
    App().m_nStep -= 1;
    if (App().m_bServiceMode) {
        // Back to the page of the chosen item, or to the selection after the flash-card
        // reset: the move lands one below the index named here.
        static constexpr int kAfter[] = {4, 5, 6, 7};
        const int item = App().m_nServiceItem;
        SetActivePage(item >= 0 && item < 4 ? kAfter[item] : 3);
    }
    return 0;
}

int CFinishPage::OnWizardFinish()
{
    return 1;
}

bool CFinishPage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
