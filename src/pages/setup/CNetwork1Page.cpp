#include "pages/setup/CNetwork1Page.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CNetwork1Page::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    LimitToField(1012, theSettings.localIp);
    LimitToField(1018, theSettings.subnetMask);
    LimitToField(1019, theSettings.gateway);
    LimitToField(1013, theSettings.dhcpStart);
    LimitToField(1014, theSettings.dhcpEnd);
    LimitToField(1015, theSettings.dhcpLease);
    OnClicked(1033, [this] { OnDhcpClicked(); });
    return true;
}

bool CNetwork1Page::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{1056, 20},
              {1057, 21},
              {1058, 22},
              {1059, 23},
              {1060, 24},
              {1061, 25},
              {1062, 26},
              {1063, 27},
              {1064, 28},
              {1065, 29},
              {1033, 30},
              {1092, 61},
              {1093, 61},
              {1094, 61},
              {1168, 128}});
    SetStepLabel(1100, 65);
    ShowField(1012, theSettings.localIp);
    ShowField(1018, theSettings.subnetMask);
    ShowField(1019, theSettings.gateway);
    // The DHCP texts are shown whether or not the DHCP server is on.
    ShowField(1013, theSettings.dhcpStart);
    ShowField(1014, theSettings.dhcpEnd);
    ShowField(1015, theSettings.dhcpLease);
    const bool dhcp = IsFlagSet(theSettings.dhcpFlag);
    CheckDlgButton(1033, dhcp ? 1 : 0);
    EnableDhcpEntries(dhcp);
    return CWizardPage::OnSetActive();
}

void CNetwork1Page::OnDhcpClicked()
{
    const bool on = IsDlgButtonChecked(1033) != 0;
    StoreFlag(theSettings.dhcpFlag, on);
    EnableDhcpEntries(on);
}

void CNetwork1Page::EnableDhcpEntries(bool enable)
{
    for (int id : {1013, 1014, 1015})
        EnableDlgItem(id, enable);
}

int CNetwork1Page::OnWizardNext()
{
    const bool dhcp = IsFlagSet(theSettings.dhcpFlag);
    std::vector<FieldInput> inputs = {Input(1012, theSettings.localIp),
                                      Input(1018, theSettings.subnetMask),
                                      Input(1019, theSettings.gateway)};
    // With the DHCP server off its fields keep what they held.
    if (dhcp) {
        inputs.push_back(Input(1013, theSettings.dhcpStart));
        inputs.push_back(Input(1014, theSettings.dhcpEnd));
        inputs.push_back(Input(1015, theSettings.dhcpLease));
    }
    if (!StoreFields(inputs))
        return -1;

    if (!PassesChecks({
            {IsValidIpField(theSettings.localIp), "Please check the IP address.\n", 1012},
            {IsValidIpField(theSettings.subnetMask), "Please check the Netmask.\n", 1018},
            {IsValidIpField(theSettings.gateway), "Please check the Gateway.\n", 1019},
            {!dhcp || IsValidIpField(theSettings.dhcpStart),
             "Please check the DHCP starting address.\n", 1013},
            {!dhcp || IsValidIpField(theSettings.dhcpEnd),
             "Please check the DHCP ending address.\n", 1014},
        }))
        return -1;
    // The lease time is stored as typed and never tested.
    App().m_nStep += 1;
    return 0;
}

int CNetwork1Page::OnWizardBack()
{
    App().m_nStep -= 1;
    return 0;
}

bool CNetwork1Page::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
