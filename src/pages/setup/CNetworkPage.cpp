// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/setup/CNetworkPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"
#include "settings/SetupStores.h"

namespace {

constexpr CWizardPage::FieldBox kBoxes[] = {{IDC_HOST_COMPUTER_NAME, "hostName"},
                                            {IDC_HOST_DESCRIPTION, "description"},
                                            {IDC_HOST_WORKGROUP, "workgroup"},
                                            {IDC_HOST_DOMAIN, "domainName"}};

} // namespace

// Takes the appliance's computer name, description, workgroup and domain name from the user into
// theSettings. OnInitDialog ties each entry to the field it will be stored in, OnSetActive fills
// the entries from those fields at each activation, and OnWizardNext writes them back and moves
// the shared step counter on. Going Back stores nothing itself.
bool CNetworkPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    LimitToField(IDC_HOST_COMPUTER_NAME, theSettings.hostName);
    LimitToField(IDC_HOST_DOMAIN, theSettings.domainName);
    LimitToField(IDC_HOST_WORKGROUP, theSettings.workgroup);
    LimitToField(IDC_HOST_DESCRIPTION, theSettings.description);
    return true;
}

bool CNetworkPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{IDC_HOST_INTRO, IDS_HOST_INTRO},
              {IDC_HOST_WORKGROUP_TEXT, IDS_HOST_WORKGROUP_TEXT},
              {IDC_HOST_NAMES_TEXT, IDS_HOST_NAMES_TEXT},
              {IDC_HOST_DOMAIN_TEXT, IDS_HOST_DOMAIN_TEXT},
              {IDC_HOST_NEXT_HINT, IDS_HOST_NEXT_HINT},
              {IDC_HOST_COMPUTER_NAME_LABEL, IDS_COMPUTER_NAME_LABEL},
              {IDC_HOST_DOMAIN_LABEL, IDS_HOST_DOMAIN_LABEL},
              {IDC_HOST_WORKGROUP_LABEL, IDS_HOST_WORKGROUP_LABEL},
              {IDC_HOST_DESCRIPTION_LABEL, IDS_HOST_DESCRIPTION_LABEL},
              {IDC_HOST_COMPUTER_NAME_REQUIRED, IDS_REQUIRED},
              {IDC_HOST_DOMAIN_REQUIRED, IDS_REQUIRED}});
    SetStepLabel(IDC_HOST_STEP, IDS_STEP_HOST);
    ShowField(IDC_HOST_COMPUTER_NAME, theSettings.hostName);
    ShowField(IDC_HOST_DESCRIPTION, theSettings.description);
    ShowField(IDC_HOST_WORKGROUP, theSettings.workgroup);
    ShowField(IDC_HOST_DOMAIN, theSettings.domainName);
    return CWizardPage::OnSetActive();
}

int CNetworkPage::OnWizardNext()
{
    if (!Stored(StoreHostInformation(ReadBoxes(kBoxes), theSettings, RecordCodePage()), kBoxes))
        return -1;
    return NextTo(SetupPage::LocalNetwork);
}

int CNetworkPage::OnWizardBack()
{
    return BackTo(SetupPage::ServerList);
}

bool CNetworkPage::OnQueryCancel()
{
    return ConfirmCancel(kSetupCaption);
}
