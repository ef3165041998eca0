// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A dialog built from a template: the base of modal dialogs and of wizard pages.
// Controls are addressed by id; control notifications reach handlers that the
// dialog registers (its message table) in OnInitDialog.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

#include "platform/CDataExchange.h"
#include "platform/DialogIds.h"
#include "platform/DialogTemplate.h"

class QLabel;

class CDialog {
public:
    explicit CDialog(int templateId);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog modally over `parent`; returns IDOK or IDCANCEL (or what EndDialog gave).
    int DoModal(QWidget* parent);
    // Builds the controls as a child window of `parent` and runs OnInitDialog.
    bool Create(QWidget* parent);
    // Ends a modal dialog with `result`.
    void EndDialog(int result);

    QWidget* GetSafeHwnd() const { return m_pWnd; }
    int GetTemplateId() const { return m_nTemplateId; }
    // The template's caption, in the user's language.
    QString GetCaption() const;
    bool UpdateData(bool saveAndValidate = true);

    // Controls by id.
    QWidget* GetDlgItem(DlgItemId id) const;
    void SetDlgItemText(DlgItemId id, const QString& text);
    QString GetDlgItemText(DlgItemId id) const;
    void EnableDlgItem(DlgItemId id, bool enable = true);
    void ShowDlgItem(DlgItemId id, bool show = true);
    void CheckDlgButton(DlgItemId id, int check);
    int IsDlgButtonChecked(DlgItemId id) const;
    void GotoDlgCtrl(DlgItemId id);
    // Limits what the user can type into edit box `id` to `maxChars` characters; a longer text
    // set by the program is cut to that length.
    void LimitDlgItemText(DlgItemId id, int maxChars);
    // How control `id` follows the dialog when it grows (ANCHOR_* of platform/Anchors.h).
    void SetDlgItemAnchor(DlgItemId id, unsigned anchors);
    // Gives control `id` the rectangle `dlu` (dialog units) at the template's size.
    void MoveDlgItem(DlgItemId id, const QRect& dlu);
    // The name screen readers give control `id` instead of its text.
    void SetDlgItemName(DlgItemId id, const QString& name);
    // The text of the label that names control `id` (its buddy), without '&'; empty when none.
    QString GetDlgItemLabel(DlgItemId id) const;
    // The name that label gives control `id`, as screen readers read it and messages name the
    // field: "Computer Name :" gives "Computer Name". Empty when no label names it.
    QString GetDlgItemFieldName(DlgItemId id) const;
    void SetWindowText(const QString& text);

    // Resources and message boxes through the replaceable services.
    static QString LoadString(int id);
    int MessageBox(const QString& text, const QString& caption, unsigned type) const;

protected:
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnShowWindow(bool show);

    // Message table: handlers for notifications of control `id`.
    void OnClicked(DlgItemId id, std::function<void()> handler); // button, check box, radio
    void OnEditChange(DlgItemId id,
                      std::function<void()> handler);             // every change of an edit's text
    void OnSetFocus(DlgItemId id, std::function<void()> handler); // the control receives the focus

    QPointer<QWidget> m_pWnd;

private:
    friend class CDialogWindow;
    friend class CDialogEventFilter;
    void Build(QWidget* root);
    // The label whose buddy control `id` is; null when none.
    const QLabel* BuddyLabel(DlgItemId id) const;

    int m_nTemplateId;
    int m_nModalResult = 0;
    class CDialogWindow* m_pModal = nullptr;
    class CDialogEventFilter* m_pFilter = nullptr;
};
