// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/common/CWizardPage.h"

#include <QLineEdit>
#include <string>

#include "app/CSetupApp.h"
#include "platform/CPropertySheet.h"
#include "platform/DialogIds.h"
#include "platform/Services.h"
#include "protocol/RecordFields.h"
#include "settings/CodePage.h"

// Holds what the wizard pages share: step labels, access to the parent sheet, and the passage of
// text between edit boxes and the settings record. StoreFields converts the boxes and writes them
// to their fields; PassesChecks then judges theSettings, so it sees typed values only once they
// are stored. Both report a refusal through Warning, which can put the focus on the box concerned.
// ShowProfileFields works the other way, filling boxes from a loaded profile.
QString BuildStepLabel(const QString& text, int step)
{
    QString out = text;
    // Yields a digit only for steps 0 to 9, since it counts up from the character '0'.
    const QChar digit(u'0' + step);
    const qsizetype colon = out.indexOf(u':');
    // With an ASCII colon the digit stands two places before it: in "Step 1 :" the colon is at 7,
    // so index 5 is overwritten.
    if (colon >= 2) {
        out[colon - 2] = digit;
        return out;
    }
    if (colon < 0) {
        // The full-width colon is tried only when there is no ASCII one, and its digit stands
        // directly before it. A text with neither comes back unchanged.
        const qsizetype wide = out.indexOf(QChar(0xFF1A));
        if (wide >= 1)
            out[wide - 1] = digit;
    }
    return out;
}

void CWizardPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SIDE_PICTURE, m_sideImage);
}

bool CWizardPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_sideImage.LoadBitmaps(IDB_SIDE_PICTURE, 0);
    return true;
}

void CWizardPage::SetTexts(std::initializer_list<std::pair<DlgItemId, int>> controlAndString)
{
    for (const auto& [control, string] : controlAndString)
        SetDlgItemText(control, LoadString(string));
}

void CWizardPage::SetStepLabel(DlgItemId controlId, int stringId)
{
    SetDlgItemText(controlId, BuildStepLabel(LoadString(stringId), App().m_nStep));
}

QString CWizardPage::CaptionText(const char* caption)
{
    return QCoreApplication::translate("CWizardPage", caption);
}

bool CWizardPage::ConfirmCancel(const char* caption)
{
    return MessageBox(LoadString(IDS_CONFIRM_CANCEL), CaptionText(caption), MB_OKCANCEL) == IDOK;
}

void CWizardPage::SetWizardButtons(unsigned flags)
{
    if (CPropertySheet* sheet = GetParentSheet())
        sheet->SetWizardButtons(flags);
}

int CWizardPage::MoveTo(int target, int direction, int serviceMode)
{
    Q_ASSERT_X(serviceMode < 0 || serviceMode == App().m_bServiceMode, "CWizardPage::MoveTo",
               "a page of the other mode's sequence");
    App().m_nStep += direction;
    CPropertySheet* sheet = GetParentSheet();
    const int from = target - direction;
    if (sheet != nullptr && sheet->GetPageIndex(this) != from)
        sheet->SetActivePage(from);
    return 0;
}

int CWizardPage::NextTo(CommonPage::Index page)
{
    return MoveTo(page, +1, -1);
}
int CWizardPage::NextTo(SetupPage::Index page)
{
    return MoveTo(page, +1, 0);
}
int CWizardPage::NextTo(ServicePage::Index page)
{
    return MoveTo(page, +1, 1);
}
int CWizardPage::BackTo(CommonPage::Index page)
{
    return MoveTo(page, -1, -1);
}
int CWizardPage::BackTo(SetupPage::Index page)
{
    return MoveTo(page, -1, 0);
}
int CWizardPage::BackTo(ServicePage::Index page)
{
    return MoveTo(page, -1, 1);
}

CSetupApp& CWizardPage::App()
{
    return theApp;
}

namespace {

// An edit box that shows masking characters instead of its text.
bool IsMaskedEdit(const QWidget* widget)
{
    const auto* edit = qobject_cast<const QLineEdit*>(widget);
    // Any echo mode but Normal counts as masked; a null widget or one that is not a line edit does
    // not.
    return edit != nullptr && edit->echoMode() != QLineEdit::Normal;
}

} // namespace

const char* CWizardPage::RecordCodePage()
{
    return CodePageForVariant(Services::Strings().Variant());
}

QString CWizardPage::RecordText(std::string_view bytes)
{
    return FromCodePage(bytes, RecordCodePage());
}

void CWizardPage::LimitEditToField(DlgItemId id, std::size_t maxChars)
{
    LimitDlgItemText(id, static_cast<int>(maxChars + (IsMaskedEdit(GetDlgItem(id)) ? 1 : 0)));
}

BoxInputs CWizardPage::ReadBoxes(std::span<const FieldBox> boxes) const
{
    BoxInputs inputs;
    inputs.reserve(boxes.size());
    for (const FieldBox& box : boxes)
        inputs.push_back({box.field, GetDlgItemText(box.id), GetDlgItemFieldName(box.id),
                          IsMaskedEdit(GetDlgItem(box.id)) ? Echo::Secret : Echo::Shown});
    return inputs;
}

bool CWizardPage::Stored(const StoreOutcome& outcome, std::span<const FieldBox> boxes)
{
    theSettings = outcome.record;
    if (!outcome.problem)
        return true;
    const StoreProblem& problem = *outcome.problem;
    DlgItemId focusId = 0;
    for (const FieldBox& box : boxes) {
        if (!problem.box.empty() && problem.box == box.field)
            focusId = box.id;
    }
    if (!problem.message.isEmpty())
        Warning(problem.message, focusId);
    return false;
}

const SettingsProfile* CWizardPage::ProfileFor(std::int32_t operation)
{
    const std::optional<SettingsProfile>& profile = App().m_profile;
    // The pointer leads into the application's own profile, so it must not be kept after that
    // profile is replaced or reset.
    return profile && profile->operation == operation ? &*profile : nullptr;
}

void CWizardPage::ShowProfileFields(std::int32_t operation, std::span<const FieldBox> boxes)
{
    const SettingsProfile* profile = ProfileFor(operation);
    if (profile == nullptr)
        return;
    for (const FieldBox& box : boxes) {
        if (const ProfileValue* value = profile->Find(box.field))
            SetDlgItemText(box.id, RecordText(value->bytes));
    }
}

void CWizardPage::Warning(const QString& text, DlgItemId focusId)
{
    MessageBox(text, tr("Warning"), MB_ICONEXCLAMATION);
    if (focusId == 0)
        return;
    GotoDlgCtrl(focusId);
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(focusId)))
        edit->selectAll();
}
