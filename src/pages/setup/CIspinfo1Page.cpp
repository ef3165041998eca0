// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/setup/CIspinfo1Page.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"
#include "settings/SetupStores.h"

namespace {

constexpr CWizardPage::FieldBox kBoxes[] = {{IDC_INET_PRIMARY_DNS, "primaryDns"},
                                            {IDC_INET_SECONDARY_DNS, "secondaryDns"},
                                            {IDC_INET_IP, "internetIp"},
                                            {IDC_INET_MASK, "internetMask"},
                                            {IDC_INET_GATEWAY, "ispGateway"}};

} // namespace

// Edits the Internet address settings held in theSettings. Each activation shows the record's
// texts and flag, a click on the automatic box stores the flag at once, and Next reads that flag
// back to decide which boxes are stored and checked. Back stores no text, so entries that Next has
// not stored give way to the record's at the next activation.
bool CIspinfo1Page::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    // The field's own width sets the limit: one of 16 bytes would leave room for 15 characters and
    // the NUL.
    LimitToField(IDC_INET_IP, theSettings.internetIp);
    LimitToField(IDC_INET_MASK, theSettings.internetMask);
    LimitToField(IDC_INET_GATEWAY, theSettings.ispGateway);
    LimitToField(IDC_INET_PRIMARY_DNS, theSettings.primaryDns);
    LimitToField(IDC_INET_SECONDARY_DNS, theSettings.secondaryDns);
    OnClicked(IDC_INET_AUTOMATIC, [this] { OnAutomaticClicked(); });
    return true;
}

bool CIspinfo1Page::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{IDC_INET_INTRO, IDS_INET_INTRO},
              {IDC_INET_ASK_ISP_TEXT, IDS_INET_ASK_ISP_TEXT},
              {IDC_INET_DNS_TEXT, IDS_INET_DNS_TEXT},
              {IDC_INET_NEXT_HINT, IDS_INET_NEXT_HINT},
              {IDC_INET_IP_LABEL, IDS_INET_IP_LABEL},
              {IDC_INET_MASK_LABEL, IDS_INET_MASK_LABEL},
              {IDC_INET_GATEWAY_LABEL, IDS_INET_GATEWAY_LABEL},
              {IDC_INET_PRIMARY_DNS_LABEL, IDS_INET_PRIMARY_DNS_LABEL},
              {IDC_INET_SECONDARY_DNS_LABEL, IDS_INET_SECONDARY_DNS_LABEL},
              {IDC_INET_AUTOMATIC, IDS_INET_AUTOMATIC}});
    SetStepLabel(IDC_INET_STEP, IDS_STEP_INTERNET);
    ShowField(IDC_INET_PRIMARY_DNS, theSettings.primaryDns);
    ShowField(IDC_INET_SECONDARY_DNS, theSettings.secondaryDns);
    ShowField(IDC_INET_IP, theSettings.internetIp);
    ShowField(IDC_INET_MASK, theSettings.internetMask);
    ShowField(IDC_INET_GATEWAY, theSettings.ispGateway);
    // Anything but "1" (a record never filled included) means the ISP assigns the address.
    const bool fixed = IsFlagSet(theSettings.fixedIpFlag);
    CheckDlgButton(IDC_INET_AUTOMATIC, fixed ? BST_UNCHECKED : BST_CHECKED);
    EnableAddressEntries(fixed);
    return CWizardPage::OnSetActive();
}

void CIspinfo1Page::OnAutomaticClicked()
{
    const bool fixed = IsDlgButtonChecked(IDC_INET_AUTOMATIC) == BST_UNCHECKED;
    // Next tests this flag and not the check box, so the two must change together.
    StoreFlag(theSettings.fixedIpFlag, fixed);
    EnableAddressEntries(fixed);
}

void CIspinfo1Page::EnableAddressEntries(bool enable)
{
    for (DlgItemId id : {IDC_INET_IP, IDC_INET_MASK, IDC_INET_GATEWAY})
        EnableDlgItem(id, enable);
}

int CIspinfo1Page::OnWizardNext()
{
    // With the address from the ISP the three address fields keep what they held.
    if (!Stored(StoreInternetAddress(ReadBoxes(kBoxes), theSettings, RecordCodePage()), kBoxes))
        return -1;
    // A configured appliance keeps its administrator password: the password page is
    // passed over.
    return NextTo(App().m_bNewServer ? SetupPage::Password : SetupPage::Language);
}

int CIspinfo1Page::OnWizardBack()
{
    return BackTo(SetupPage::IspDialUp);
}

bool CIspinfo1Page::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
