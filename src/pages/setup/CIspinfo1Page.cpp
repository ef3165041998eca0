#include "pages/setup/CIspinfo1Page.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CIspinfo1Page::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    LimitToField(1030, theSettings.internetIp);
    LimitToField(1031, theSettings.internetMask);
    LimitToField(1032, theSettings.ispGateway);
    LimitToField(1017, theSettings.primaryDns);
    LimitToField(1015, theSettings.secondaryDns);
    OnClicked(1029, [this] { OnAutomaticClicked(); });
    return true;
}

bool CIspinfo1Page::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1083, 49},
              {1084, 50},
              {1085, 51},
              {1086, 52},
              {1087, 53},
              {1088, 54},
              {1089, 55},
              {1090, 56},
              {1091, 57},
              {1029, 58}});
    SetStepLabel(1102, 67);
    ShowField(1017, theSettings.primaryDns);
    ShowField(1015, theSettings.secondaryDns);
    ShowField(1030, theSettings.internetIp);
    ShowField(1031, theSettings.internetMask);
    ShowField(1032, theSettings.ispGateway);
    // Anything but "1" (a record never filled included) means the ISP assigns the address.
    const bool fixed = IsFlagSet(theSettings.fixedIpFlag);
    CheckDlgButton(1029, fixed ? 0 : 1);
    EnableAddressEntries(fixed);
    return CWizardPage::OnSetActive();
}

void CIspinfo1Page::OnAutomaticClicked()
{
    const bool fixed = IsDlgButtonChecked(1029) == 0;
    StoreFlag(theSettings.fixedIpFlag, fixed);
    EnableAddressEntries(fixed);
}

void CIspinfo1Page::EnableAddressEntries(bool enable)
{
    for (int id : {1030, 1031, 1032})
        EnableDlgItem(id, enable);
}

int CIspinfo1Page::OnWizardNext()
{
    const bool fixed = IsFlagSet(theSettings.fixedIpFlag);
    std::vector<FieldInput> inputs = {Input(1017, theSettings.primaryDns),
                                      Input(1015, theSettings.secondaryDns)};
    // With the address from the ISP the three address fields keep what they held.
    if (fixed) {
        inputs.push_back(Input(1030, theSettings.internetIp));
        inputs.push_back(Input(1031, theSettings.internetMask));
        inputs.push_back(Input(1032, theSettings.ispGateway));
    }
    if (!StoreFields(inputs))
        return -1;

    if (!PassesChecks({
            // The primary DNS is required in every case; an empty secondary one is accepted.
            {IsValidIpField(theSettings.primaryDns), "Please check the Primary DNS.\n", 1017},
            {FieldText(theSettings.secondaryDns).empty() ||
                 IsValidIpField(theSettings.secondaryDns),
             "Please check the Secondary DNS.\n", 1015},
            {!fixed || IsValidIpField(theSettings.internetIp),
             "Please check the Internet IP address.\n", 1030},
            {!fixed || IsValidIpField(theSettings.internetMask), "Please check the Subnet Mask.\n",
             1031},
            {!fixed || IsValidIpField(theSettings.ispGateway), "Please check the Gateway.\n", 1032},
        }))
        return -1;
    App().m_nStep += 1;
    // A configured appliance keeps its administrator password: the password page is
    // passed over and the move lands on the language page.
    if (!App().m_bNewServer)
        SetActivePage(6);
    return 0;
}

int CIspinfo1Page::OnWizardBack()
{
    App().m_nStep -= 1;
    return 0;
}

bool CIspinfo1Page::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
