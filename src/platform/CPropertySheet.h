// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The wizard window: one page at a time with Back, Next (or Finish) and Cancel.
// The window title is the current page's caption.
//
// Moves: Next and Back go to the neighbouring page. A handler that wants to go
// further calls SetActivePage(k) and returns 0; the move then lands on k + 1 (Next)
// or k - 1 (Back). A handler returning -1 keeps its page.

#include <QDialog>
#include <QSize>
#include <QString>
#include <vector>

class CPropertyPage;
class QPushButton;
class QStackedWidget;

enum : unsigned {
    PSWIZB_BACK = 0x1,
    PSWIZB_NEXT = 0x2,
    PSWIZB_FINISH = 0x4,
    PSWIZB_DISABLEDFINISH = 0x8,
};

class CPropertySheet : public QDialog {
    Q_OBJECT
public:
    CPropertySheet(const QString& caption, QWidget* parent, int startPage);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    void SetWizardMode() { m_bWizard = true; }
    void SetWizardButtons(unsigned flags);
    unsigned GetWizardButtons() const { return m_nButtons; }

    // Outside a Next or Back handler: makes page `index` current at once. Inside one:
    // records `index` as the page the ordinary move starts from. Before the window
    // exists: records the start page.
    bool SetActivePage(int index);
    int GetActiveIndex() const { return m_nCurrent; }
    CPropertyPage* GetActivePage() const;
    CPropertyPage* GetPage(int index) const;
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    int GetPageIndex(const CPropertyPage* page) const;
    QString GetCaption() const { return m_strCaption; }

    // Shows the sheet and runs it until Finish or a confirmed Cancel; IDOK after Finish,
    // IDCANCEL after Cancel.
    int DoModal();
    // Shows the start page without running a modal loop (tests, and DoModal itself).
    void ShowSheet();

    // The user's buttons, for keyboard-less callers and tests.
    void PressBack();
    void PressNext();
    void PressFinish();
    void PressCancel();
    QPushButton* BackButton() const { return m_pBack; }
    QPushButton* NextButton() const { return m_pNext; }
    QPushButton* FinishButton() const { return m_pFinish; }
    QPushButton* CancelButton() const { return m_pCancel; }

    // True while a page hook runs (a page may wait for the network meanwhile).
    bool IsInHandler() const { return m_nHandlerDepth > 0; }
    // True once Finish or a confirmed Cancel has ended the sheet (also while a hook still runs).
    bool IsEnding() const { return m_bEnding; }

    // Escape and the window's close button go through the current page's OnQueryCancel.
    void reject() override;
    // Ends the sheet; the size the user gave the window is kept for the next start.
    void done(int result) override;
    // The window's size when first shown: every page's template fits it exactly.
    QSize FirstSize() const { return m_firstSize; }

signals:
    void PageChanged(int index);

private:
    void ActivatePage(int index);
    void Move(bool forward);
    void UpdateButtons();
    void UpdateTitle();

    QString m_strCaption;
    QSize m_firstSize;
    std::vector<CPropertyPage*> m_pages;
    int m_nCurrent = -1;
    int m_nStartPage = 0;
    int m_nPendingBase = -1;
    int m_nHandlerDepth = 0;
    bool m_bWizard = false;
    bool m_bEnding = false;
    unsigned m_nButtons = PSWIZB_NEXT;
    QStackedWidget* m_pStack = nullptr;
    QPushButton* m_pBack = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pFinish = nullptr;
    QPushButton* m_pCancel = nullptr;
};
