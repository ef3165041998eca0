// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/service/CUpdatePage.h"

#include <QFile>
#include <optional>

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"
#include "platform/Services.h"
#include "settings/FirmwareUpdateStore.h"

namespace {

constexpr const char* kPatchFilter = QT_TRANSLATE_NOOP(
    "CUpdatePage", "Patch Files (*.tgz;*.pch) |*.tgz;*.pch|All Files (*.*) |*.*||");
constexpr const char* kPatchDefaultExt = "hie";

} // namespace

bool CUpdatePage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    OnClicked(IDC_UPDATE_BROWSE, [this] { OnBrowse(); });
    // A typed path counts like a chosen one.
    OnEditChange(IDC_UPDATE_FILE, [this] { m_strPatchFile = GetDlgItemText(IDC_UPDATE_FILE); });
    // A settings profile's patch file comes up named, as if typed.
    const FieldBox file[] = {{IDC_UPDATE_FILE, "description"}};
    ShowProfileFields(kOpFirmwareUpdate, file);
    return true;
}

bool CUpdatePage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetTexts({{IDC_UPDATE_INTRO, IDS_UPDATE_INTRO},
              {IDC_UPDATE_BROWSE_TEXT, IDS_UPDATE_BROWSE_TEXT},
              {IDC_UPDATE_FILE_LABEL, IDS_UPDATE_FILE_LABEL},
              {IDC_UPDATE_BROWSE, IDS_UPDATE_BROWSE},
              {IDC_UPDATE_NEXT_HINT, IDS_UPDATE_NEXT_HINT}});
    SetStepLabel(IDC_UPDATE_STEP, IDS_STEP_UPDATE);
    // The path box keeps its path.
    return CWizardPage::OnSetActive();
}

void CUpdatePage::OnBrowse()
{
    const std::optional<QString> chosen = Services::FileDialog().GetOpenFileName(
        GetSafeHwnd(), tr(kPatchFilter), QString::fromLatin1(kPatchDefaultExt));
    if (chosen)
        m_strPatchFile = *chosen;
    // Also after a cancelled dialog: the box shows the path that counts.
    SetDlgItemText(IDC_UPDATE_FILE, m_strPatchFile);
}

int CUpdatePage::OnWizardNext()
{
    if (const std::optional<ProfileProblem> problem = StoreFirmwareUpdate(
            theSettings, m_strPatchFile, PatchNameStart::AfterAnySeparator, RecordCodePage())) {
        Warning(problem->message, IDC_UPDATE_FILE);
        return -1;
    }
    // The finish page opens the file by its full path, as the file system names it.
    App().m_packageChoice = {QFile::encodeName(m_strPatchFile).toStdString(), false,
                             kOpFirmwareUpdate};
    return NextTo(ServicePage::Finish);
}

int CUpdatePage::OnWizardBack()
{
    // Every maintenance page goes back to the service selection.
    return BackTo(ServicePage::Selection);
}

bool CUpdatePage::OnQueryCancel()
{
    return ConfirmCancel(kServiceCaption);
}
