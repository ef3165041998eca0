// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/service/CUpdatePage.h"

#include <QFile>
#include <algorithm>
#include <optional>

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"
#include "platform/Services.h"

namespace {

constexpr const char* kPatchFilter =
    "Patch Files (*.tgz;*.pch) |*.tgz;*.pch|All Files (*.*) |*.*||";
constexpr const char* kPatchDefaultExt = "hie";

} // namespace

bool CUpdatePage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    OnClicked(IDC_UPDATE_BROWSE, [this] { OnBrowse(); });
    // A typed path counts like a chosen one.
    OnEditChange(IDC_UPDATE_FILE, [this] { m_strPatchFile = GetDlgItemText(IDC_UPDATE_FILE); });
    // A settings profile's patch file comes up named, as if typed.
    ShowProfileFields(kOpFirmwareUpdate, {{"description", IDC_UPDATE_FILE}});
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
        GetSafeHwnd(), QString::fromLatin1(kPatchFilter), QString::fromLatin1(kPatchDefaultExt));
    if (chosen)
        m_strPatchFile = *chosen;
    // Also after a cancelled dialog: the box shows the path that counts.
    SetDlgItemText(IDC_UPDATE_FILE, m_strPatchFile);
}

QString CUpdatePage::PatchFileName(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

int CUpdatePage::OnWizardNext()
{
    // Set first, also when the page then stays.
    theSettings.operation = kOpFirmwareUpdate;
    const QString name = PatchFileName(m_strPatchFile);
    // Blanks alone, or a path ending in a separator, name no file.
    if (m_strPatchFile.trimmed().isEmpty() || name.isEmpty()) {
        Warning(QString::fromLatin1(kNoPatchFileText), IDC_UPDATE_FILE);
        return -1;
    }
    // The appliance gets the file's name: it must fit.
    const FieldBytes nameBytes =
        ConvertForField(name, QStringLiteral("patch file name"), sizeof theSettings.domainName - 1,
                        RecordCodePage());
    if (!nameBytes.problem.isEmpty()) {
        Warning(nameBytes.problem, IDC_UPDATE_FILE);
        return -1;
    }
    // The finish page opens the file by its full path; the record carries the path only
    // when it fits, and is empty otherwise.
    const FieldBytes pathBytes = ConvertForField(
        m_strPatchFile, QString(), sizeof theSettings.description - 1, RecordCodePage());
    StoreText(theSettings.domainName, nameBytes.bytes);
    StoreText(theSettings.description,
              pathBytes.problem.isEmpty() ? pathBytes.bytes : std::string());
    App().m_strPatchPath = QFile::encodeName(m_strPatchFile).toStdString();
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
