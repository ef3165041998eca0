// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/Anchors.h"
#include "platform/CDialogBuilder.h"
#include "platform/CWnd.h"
#include "platform/DialogIds.h"
#include "platform/LabelRoles.h"
#include "platform/MnemonicGuard.h"
#include "platform/Services.h"

// The Qt window of a modal dialog: Escape and the close button go through OnCancel.
class CDialogWindow : public QDialog {
public:
    CDialogWindow(CDialog* owner, QWidget* parent) : QDialog(parent), m_pOwner(owner)
    {
        GuardMnemonics(this);
    }
    void reject() override
    {
        if (m_bEnding)
            QDialog::reject();
        else
            m_pOwner->OnCancel();
    }
    void End(int result)
    {
        m_bEnding = true;
        done(result);
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        m_pOwner->OnShowWindow(true);
    }
    void hideEvent(QHideEvent* e) override
    {
        QDialog::hideEvent(e);
        m_pOwner->OnShowWindow(false);
    }

private:
    CDialog* m_pOwner;
    bool m_bEnding = false;
};

// Routes focus-in events of controls to the handlers registered for them.
class CDialogEventFilter : public QObject {
public:
    using QObject::QObject;
    std::vector<std::pair<QWidget*, std::function<void()>>> m_focusHandlers;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // Handlers for the same control run in the order they were registered. A handler must
            // not call OnSetFocus, since adding to the vector may move the elements being walked
            // here.
            for (auto& [w, handler] : m_focusHandlers) {
                if (w == watched)
                    handler();
            }
        }
        // False passes the event on, so the control still handles its focus change.
        return false;
    }
};

CDialog::CDialog(int templateId) : m_nTemplateId(templateId) {}

CDialog::~CDialog()
{
    // The filter has no Qt parent, so this object owns it; after DoModal the pointer is null and
    // nothing is deleted.
    delete m_pFilter;
    // A page's window belongs to its sheet; a modal window is gone after DoModal.
}

QString CDialog::GetCaption() const
{
    const DlgTemplate* t = FindDialogTemplate(m_nTemplateId);
    return t != nullptr ? QCoreApplication::translate("DialogTemplate", t->caption) : QString();
}

// Fills root with the template's controls and makes it the window that GetDlgItem searches. The
// filter is replaced as well, which drops earlier focus handlers, so handlers are registered after
// this call, for example in OnInitDialog. With an unknown template, root gets no controls.
void CDialog::Build(QWidget* root)
{
    m_pWnd = root;
    if (const DlgTemplate* t = FindDialogTemplate(m_nTemplateId))
        CDialogBuilder::Build(*t, root);
    delete m_pFilter;
    m_pFilter = new CDialogEventFilter();
}

// Builds the dialog as a child widget of parent, which owns it from then on. The controls must
// exist before OnInitDialog runs, since that exchanges data with them.
bool CDialog::Create(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("dialog%1").arg(m_nTemplateId));
    Build(page);
    OnInitDialog();
    return true;
}

int CDialog::DoModal(QWidget* parent)
{
    CDialogWindow window(this, parent);
    window.setObjectName(QStringLiteral("dialog%1").arg(m_nTemplateId));
    // Lookups in the window are lookups in the dialog.
    window.setProperty(kDialogIdProperty, m_nTemplateId);
    window.setWindowTitle(GetCaption());
    window.setModal(true);
    auto* client = new QWidget(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Build(client);
    m_pModal = &window;
    m_nModalResult = IDCANCEL;
    // Push buttons 1 and 2 are OK and Cancel, in the templates that have them.
    const DlgTemplate* t = FindDialogTemplate(m_nTemplateId);
    const auto button = [&](DlgItemId id) {
        return t != nullptr && t->HasControl(id) ? qobject_cast<QAbstractButton*>(GetDlgItem(id))
                                                 : nullptr;
    };
    if (QAbstractButton* ok = button(IDOK))
        QObject::connect(ok, &QAbstractButton::clicked, ok, [this] { OnOK(); });
    if (QAbstractButton* cancel = button(IDCANCEL))
        QObject::connect(cancel, &QAbstractButton::clicked, cancel, [this] { OnCancel(); });
    OnInitDialog();
    window.exec();
    m_pModal = nullptr;
    m_pWnd = nullptr;
    delete m_pFilter;
    m_pFilter = nullptr;
    return m_nModalResult;
}

void CDialog::EndDialog(int result)
{
    // Kept in a member so that DoModal can return it after the window has closed. Without a modal
    // window, nothing is closed.
    m_nModalResult = result;
    if (m_pModal != nullptr)
        m_pModal->End(result);
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    if (m_pWnd == nullptr)
        return false;
    CDataExchange dx(m_pWnd, saveAndValidate);
    DoDataExchange(&dx);
    return true;
}

bool CDialog::OnInitDialog()
{
    // Runs the derived DoDataExchange, which also attaches member controls, so an override calls
    // the base version before it uses them.
    UpdateData(false);
    return true;
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

void CDialog::OnOK()
{
    // The members are filled before the window closes, so the caller of DoModal can read them.
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnShowWindow(bool /*show*/) {}

QWidget* CDialog::GetDlgItem(DlgItemId id) const
{
    if (m_pWnd == nullptr) {
        // No window yet: the template alone tells whether the id is this dialog's.
        CheckDlgItemId(m_nTemplateId, id);
        return nullptr;
    }
    return FindDlgItem(m_pWnd, id);
}

void CDialog::SetDlgItemText(DlgItemId id, const QString& text)
{
    CWnd::SetControlText(GetDlgItem(id), text);
}

QString CDialog::GetDlgItemText(DlgItemId id) const
{
    return CWnd::ControlText(GetDlgItem(id));
}

void CDialog::EnableDlgItem(DlgItemId id, bool enable)
{
    if (QWidget* w = GetDlgItem(id))
        w->setEnabled(enable);
}

void CDialog::ShowDlgItem(DlgItemId id, bool show)
{
    if (QWidget* w = GetDlgItem(id))
        w->setVisible(show);
}

void CDialog::CheckDlgButton(DlgItemId id, int check)
{
    if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
        b->setChecked(check != 0);
}

int CDialog::IsDlgButtonChecked(DlgItemId id) const
{
    auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    return b != nullptr && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CDialog::GotoDlgCtrl(DlgItemId id)
{
    if (QWidget* w = GetDlgItem(id))
        w->setFocus(Qt::OtherFocusReason);
}

void CDialog::SetDlgItemAnchor(DlgItemId id, unsigned anchors)
{
    if (QWidget* w = GetDlgItem(id))
        Anchors::Set(w, anchors);
}

void CDialog::MoveDlgItem(DlgItemId id, const QRect& dlu)
{
    if (QWidget* w = GetDlgItem(id))
        Anchors::SetTemplateRect(
            w, CDialogBuilder::MapDialogRect(dlu, CDialogBuilder::BaseUnits(m_pWnd->font())));
}

void CDialog::SetDlgItemName(DlgItemId id, const QString& name)
{
    if (QWidget* w = GetDlgItem(id))
        w->setAccessibleName(name);
}

void CDialog::LimitDlgItemText(DlgItemId id, int maxChars)
{
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
        edit->setMaxLength(maxChars);
}

const QLabel* CDialog::BuddyLabel(DlgItemId id) const
{
    QWidget* w = GetDlgItem(id);
    if (w == nullptr || m_pWnd == nullptr)
        return nullptr;
    for (const QLabel* label : m_pWnd->findChildren<QLabel*>()) {
        if (label->buddy() == w)
            return label;
    }
    return nullptr;
}

QString CDialog::GetDlgItemLabel(DlgItemId id) const
{
    const QLabel* label = BuddyLabel(id);
    return label != nullptr ? QString(label->text()).remove(u'&') : QString();
}

QString CDialog::GetDlgItemFieldName(DlgItemId id) const
{
    const QLabel* label = BuddyLabel(id);
    return label != nullptr ? FieldNameText(label->text()) : QString();
}

void CDialog::SetWindowText(const QString& text)
{
    // In a modal dialog m_pWnd is only the client area inside the window, so the title has to go
    // to m_pModal.
    if (m_pModal != nullptr)
        m_pModal->setWindowTitle(text);
    else if (m_pWnd != nullptr)
        m_pWnd->setWindowTitle(text);
}

QString CDialog::LoadString(int id)
{
    return Services::Strings().Load(id);
}

int CDialog::MessageBox(const QString& text, const QString& caption, unsigned type) const
{
    // The top-level window owns the box, which for a page is the window around it and not the page
    // itself.
    QWidget* owner = m_pWnd != nullptr ? m_pWnd->window() : nullptr;
    return Services::MessageBox().Show(owner, text, caption, type);
}

void CDialog::OnClicked(DlgItemId id, std::function<void()> handler)
{
    if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
        QObject::connect(b, &QAbstractButton::clicked, b, [h = std::move(handler)] { h(); });
}

void CDialog::OnEditChange(DlgItemId id, std::function<void()> handler)
{
    if (auto* e = qobject_cast<QLineEdit*>(GetDlgItem(id)))
        QObject::connect(e, &QLineEdit::textChanged, e, [h = std::move(handler)] { h(); });
}

void CDialog::OnSetFocus(DlgItemId id, std::function<void()> handler)
{
    QWidget* w = GetDlgItem(id);
    if (w == nullptr || m_pFilter == nullptr)
        return;
    w->installEventFilter(m_pFilter);
    m_pFilter->m_focusHandlers.emplace_back(w, std::move(handler));
}
