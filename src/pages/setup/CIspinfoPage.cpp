#include "pages/setup/CIspinfoPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CIspinfoPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    LimitToField(1014, theSettings.ispUser);
    LimitToField(1013, theSettings.ispPassword);
    LimitToField(1011, theSettings.ispPhone);
    OnClicked(1034, [this] { OnDialUpClicked(); });
    return true;
}

bool CIspinfoPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1076, 41},
              {1077, 42},
              {1078, 43},
              {1079, 44},
              {1080, 45},
              {1081, 46},
              {1082, 47},
              {1034, 48}});
    SetStepLabel(1101, 66);
    ShowField(1011, theSettings.ispPhone);
    ShowField(1014, theSettings.ispUser);
    ShowField(1013, theSettings.ispPassword);
    const bool dialUp = IsFlagSet(theSettings.dialUpFlag);
    CheckDlgButton(1034, dialUp ? 1 : 0);
    EnableAccountEntries(dialUp);
    return CWizardPage::OnSetActive();
}

void CIspinfoPage::OnDialUpClicked()
{
    const bool on = IsDlgButtonChecked(1034) != 0;
    StoreFlag(theSettings.dialUpFlag, on);
    EnableAccountEntries(on);
}

void CIspinfoPage::EnableAccountEntries(bool enable)
{
    for (int id : {1011, 1014, 1013})
        EnableDlgItem(id, enable);
}

int CIspinfoPage::OnWizardNext()
{
    // Stored whatever the box says; the password exactly as typed.
    if (!StoreFields({Input(1011, theSettings.ispPhone), Input(1014, theSettings.ispUser),
                      Input(1013, theSettings.ispPassword, Leading::Keep)}))
        return -1;
    App().m_nStep += 1;
    return 0;
}

int CIspinfoPage::OnWizardBack()
{
    App().m_nStep -= 1;
    return 0;
}

bool CIspinfoPage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
