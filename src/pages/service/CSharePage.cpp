// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/service/CSharePage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

bool CSharePage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    // A settings profile of this operation fills the boxes once; then they keep what is typed.
    ShowProfileFields(m_nOperation, {{"hostName", IDC_SHARE_COMPUTER},
                                     {"localIp", IDC_SHARE_ADDRESS},
                                     {"workgroup", IDC_SHARE_FOLDER},
                                     {"ispUser", IDC_SHARE_USER},
                                     {"ispPassword", IDC_SHARE_PASSWORD}});
    return true;
}

int CSharePage::OnWizardNext()
{
    theSettings.operation = m_nOperation;
    // The password exactly as typed; the others without their leading white space.
    const std::vector<FieldInput> inputs = {
        Input(IDC_SHARE_COMPUTER, theSettings.hostName),
        Input(IDC_SHARE_ADDRESS, theSettings.localIp),
        Input(IDC_SHARE_FOLDER, theSettings.workgroup), Input(IDC_SHARE_USER, theSettings.ispUser),
        Input(IDC_SHARE_PASSWORD, theSettings.ispPassword, Leading::Keep)};
    if (!StoreFields(inputs) || !PassesChecks(ShareChecks(), inputs))
        return -1;
    // The finish page follows every maintenance page.
    return NextTo(ServicePage::Finish);
}

int CSharePage::OnWizardBack()
{
    // Every maintenance page goes back to the service selection.
    return BackTo(ServicePage::Selection);
}

bool CSharePage::OnQueryCancel()
{
    return ConfirmCancel(kServiceCaption);
}
