#include "pages/setup/CNetworkPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CNetworkPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    LimitToField(1015, theSettings.hostName);
    LimitToField(1016, theSettings.domainName);
    LimitToField(1017, theSettings.workgroup);
    LimitToField(1018, theSettings.description);
    return true;
}

bool CNetworkPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1067, 31},
              {1068, 32},
              {1069, 33},
              {1070, 34},
              {1075, 35},
              {1071, 36},
              {1072, 37},
              {1073, 38},
              {1074, 39},
              {1095, 61},
              {1096, 61}});
    SetStepLabel(1099, 64);
    ShowField(1015, theSettings.hostName);
    ShowField(1018, theSettings.description);
    ShowField(1017, theSettings.workgroup);
    ShowField(1016, theSettings.domainName);
    return CWizardPage::OnSetActive();
}

int CNetworkPage::OnWizardNext()
{
    theSettings.operation = kOpSetup;
    if (!StoreFields({Input(1015, theSettings.hostName), Input(1018, theSettings.description),
                      Input(1017, theSettings.workgroup), Input(1016, theSettings.domainName)}))
        return -1;
    // The stored texts are tested: a name of blanks only was stored empty.
    if (!PassesChecks(
            {{!FieldText(theSettings.hostName).empty(), "Please input the Host Name.\n", 1015},
             {!FieldText(theSettings.domainName).empty(), "Please input the Domain Name.\n",
              1016}}))
        return -1;
    App().m_nStep += 1;
    return 0;
}

int CNetworkPage::OnWizardBack()
{
    App().m_nStep -= 1;
    return 0;
}

bool CNetworkPage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
