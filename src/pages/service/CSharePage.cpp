#include "pages/service/CSharePage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"

namespace {

constexpr const char* kNameAndFolderText = "Please Input the Host Name and the Folder Name. \n";
constexpr const char* kAddressText = "Please check the IP address.\n";

} // namespace

int CSharePage::OnWizardNext()
{
    theSettings.operation = m_nOperation;
    // The password exactly as typed; the others without their leading white space.
    if (!StoreFields({Input(IDC_SHARE_COMPUTER, theSettings.hostName),
                      Input(IDC_SHARE_ADDRESS, theSettings.localIp),
                      Input(IDC_SHARE_FOLDER, theSettings.workgroup),
                      Input(IDC_SHARE_USER, theSettings.ispUser),
                      Input(IDC_SHARE_PASSWORD, theSettings.ispPassword, Leading::Keep)}))
        return -1;
    // The stored texts are tested: a name of blanks only was stored empty. An empty address
    // is refused by the address rule. Account and password may stay empty.
    if (!PassesChecks(
            {{!FieldText(theSettings.hostName).empty(), kNameAndFolderText, IDC_SHARE_COMPUTER},
             {!FieldText(theSettings.workgroup).empty(), kNameAndFolderText, IDC_SHARE_FOLDER},
             {IsValidIpField(theSettings.localIp), kAddressText, IDC_SHARE_ADDRESS}}))
        return -1;
    App().m_nStep += 1;
    // The finish page follows every maintenance page.
    SetActivePage(6);
    return 0;
}

int CSharePage::OnWizardBack()
{
    App().m_nStep -= 1;
    // Every maintenance page goes back to the service selection.
    SetActivePage(3);
    return 0;
}

bool CSharePage::OnQueryCancel()
{
    return ConfirmCancel(kServiceCaption);
}
