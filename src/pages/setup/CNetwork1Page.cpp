// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/setup/CNetwork1Page.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"
#include "settings/SetupStores.h"

namespace {

constexpr CWizardPage::FieldBox kBoxes[] = {
    {IDC_LAN_IP, "localIp"},           {IDC_LAN_MASK, "subnetMask"},  {IDC_LAN_GATEWAY, "gateway"},
    {IDC_LAN_DHCP_START, "dhcpStart"}, {IDC_LAN_DHCP_END, "dhcpEnd"}, {IDC_LAN_LEASE, "dhcpLease"}};

} // namespace

// Edits the appliance's LAN address, mask, gateway and DHCP settings held in theSettings.
// OnInitDialog prepares the entries once, OnSetActive shows the stored values at each activation,
// and OnWizardNext stores and checks what was typed. The DHCP flag takes another path:
// OnDhcpClicked writes it at once, and OnWizardNext reads it to decide which entries count. Going
// Back therefore stores no typed text, while a changed flag is kept.
bool CNetwork1Page::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    LimitToField(IDC_LAN_IP, theSettings.localIp);
    LimitToField(IDC_LAN_MASK, theSettings.subnetMask);
    LimitToField(IDC_LAN_GATEWAY, theSettings.gateway);
    LimitToField(IDC_LAN_DHCP_START, theSettings.dhcpStart);
    LimitToField(IDC_LAN_DHCP_END, theSettings.dhcpEnd);
    LimitToField(IDC_LAN_LEASE, theSettings.dhcpLease);
    OnClicked(IDC_LAN_DHCP, [this] { OnDhcpClicked(); });
    return true;
}

bool CNetwork1Page::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{IDC_LAN_INTRO, IDS_LAN_INTRO},
              {IDC_LAN_MASK_TEXT, IDS_LAN_MASK_TEXT},
              {IDC_LAN_DHCP_TEXT, IDS_LAN_DHCP_TEXT},
              {IDC_LAN_NEXT_HINT, IDS_LAN_NEXT_HINT},
              {IDC_LAN_IP_LABEL, IDS_LAN_IP_LABEL},
              {IDC_LAN_MASK_LABEL, IDS_LAN_MASK_LABEL},
              {IDC_LAN_GATEWAY_LABEL, IDS_LAN_GATEWAY_LABEL},
              {IDC_LAN_DHCP_START_LABEL, IDS_LAN_DHCP_START_LABEL},
              {IDC_LAN_DHCP_END_LABEL, IDS_LAN_DHCP_END_LABEL},
              {IDC_LAN_LEASE_LABEL, IDS_LAN_LEASE_LABEL},
              {IDC_LAN_DHCP, IDS_LAN_DHCP},
              {IDC_LAN_IP_REQUIRED, IDS_REQUIRED},
              {IDC_LAN_MASK_REQUIRED, IDS_REQUIRED},
              {IDC_LAN_GATEWAY_REQUIRED, IDS_REQUIRED},
              {IDC_LAN_LEASE_UNIT, IDS_LAN_LEASE_UNIT}});
    SetStepLabel(IDC_LAN_STEP, IDS_STEP_LAN);
    ShowField(IDC_LAN_IP, theSettings.localIp);
    ShowField(IDC_LAN_MASK, theSettings.subnetMask);
    ShowField(IDC_LAN_GATEWAY, theSettings.gateway);
    // The DHCP texts are shown whether or not the DHCP server is on.
    ShowField(IDC_LAN_DHCP_START, theSettings.dhcpStart);
    ShowField(IDC_LAN_DHCP_END, theSettings.dhcpEnd);
    ShowField(IDC_LAN_LEASE, theSettings.dhcpLease);
    const bool dhcp = IsFlagSet(theSettings.dhcpFlag);
    CheckDlgButton(IDC_LAN_DHCP, dhcp ? BST_CHECKED : BST_UNCHECKED);
    // Setting the box from code does not emit the clicked signal, so OnDhcpClicked does not run
    // here and the entries have to be enabled or greyed explicitly.
    EnableDhcpEntries(dhcp);
    return CWizardPage::OnSetActive();
}

void CNetwork1Page::OnDhcpClicked()
{
    const bool on = IsDlgButtonChecked(IDC_LAN_DHCP) == BST_CHECKED;
    // theSettings has to follow the box, because OnWizardNext and OnSetActive read the flag and
    // not the button.
    StoreFlag(theSettings.dhcpFlag, on);
    EnableDhcpEntries(on);
}

void CNetwork1Page::EnableDhcpEntries(bool enable)
{
    for (DlgItemId id : {IDC_LAN_DHCP_START, IDC_LAN_DHCP_END, IDC_LAN_LEASE})
        EnableDlgItem(id, enable);
}

int CNetwork1Page::OnWizardNext()
{
    // With the DHCP server off its fields keep what they held.
    if (!Stored(StoreLocalNetwork(ReadBoxes(kBoxes), theSettings, RecordCodePage()), kBoxes))
        return -1;
    return NextTo(SetupPage::IspDialUp);
}

int CNetwork1Page::OnWizardBack()
{
    return BackTo(SetupPage::Host);
}

bool CNetwork1Page::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
