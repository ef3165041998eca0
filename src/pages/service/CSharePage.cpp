// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/service/CSharePage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"
#include "settings/ShareStore.h"

namespace {

constexpr CWizardPage::FieldBox kBoxes[] = {{IDC_SHARE_COMPUTER, "hostName"},
                                            {IDC_SHARE_ADDRESS, "localIp"},
                                            {IDC_SHARE_FOLDER, "workgroup"},
                                            {IDC_SHARE_USER, "ispUser"},
                                            {IDC_SHARE_PASSWORD, "ispPassword"}};

} // namespace

bool CSharePage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    // A settings profile of this operation fills the boxes once; then they keep what is typed.
    ShowProfileFields(m_nOperation, kBoxes);
    return true;
}

int CSharePage::OnWizardNext()
{
    if (!Stored(StoreShare(m_nOperation, ReadBoxes(kBoxes), theSettings, RecordCodePage()), kBoxes))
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
