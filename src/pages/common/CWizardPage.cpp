#include "pages/common/CWizardPage.h"

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"
#include "platform/DialogIds.h"
#include "platform/Services.h"

QString BuildStepLabel(const QString& text, int step)
{
    QString out = text;
    const QChar digit(u'0' + step);
    const qsizetype colon = out.indexOf(u':');
    if (colon >= 2) {
        out[colon - 2] = digit;
        return out;
    }
    if (colon < 0) {
        const qsizetype wide = out.indexOf(QChar(0xFF1A));
        if (wide >= 1)
            out[wide - 1] = digit;
    }
    return out;
}

void CWizardPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1005, m_sideImage);
}

bool CWizardPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_sideImage.LoadBitmaps(129, 0);
    return true;
}

void CWizardPage::SetTexts(std::initializer_list<std::pair<int, int>> controlAndString)
{
    for (const auto& [control, string] : controlAndString)
        SetDlgItemText(control, LoadString(string));
}

void CWizardPage::SetStepLabel(int controlId, int stringId)
{
    SetDlgItemText(controlId, BuildStepLabel(LoadString(stringId), App().m_nStep));
}

bool CWizardPage::ConfirmCancel(const char* caption)
{
    return MessageBox(LoadString(3), QString::fromUtf8(caption), MB_OKCANCEL) == IDOK;
}

void CWizardPage::SetWizardButtons(unsigned flags)
{
    if (CPropertySheet* sheet = GetParentSheet())
        sheet->SetWizardButtons(flags);
}

void CWizardPage::SetActivePage(int index)
{
    if (CPropertySheet* sheet = GetParentSheet())
        sheet->SetActivePage(index);
}

CSetupApp& CWizardPage::App()
{
    return theApp;
}
