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
    if (!StoreFields({Input(1040, theSettings.hostName), Input(1041, theSettings.localIp),
                      Input(1042, theSettings.workgroup), Input(1043, theSettings.ispUser),
                      Input(1044, theSettings.ispPassword, Leading::Keep)}))
        return -1;
    // The stored texts are tested: a name of blanks only was stored empty. An empty address
    // is refused by the address rule. Account and password may stay empty.
    if (!PassesChecks({{!FieldText(theSettings.hostName).empty(), kNameAndFolderText, 1040},
                       {!FieldText(theSettings.workgroup).empty(), kNameAndFolderText, 1042},
                       {IsValidIpField(theSettings.localIp), kAddressText, 1041}}))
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
