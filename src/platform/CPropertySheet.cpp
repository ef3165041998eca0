// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CPropertySheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/CDialogBuilder.h"
#include "platform/CPropertyPage.h"
#include "platform/DialogIds.h"
#include "platform/MnemonicGuard.h"
#include "platform/RememberedSize.h"

namespace {
// Counts a running page hook for as long as it runs.
class HandlerScope {
public:
    // Runs a wizard: a stack of pages above a row of buttons. A press asks the active page's hook
    // first, and its answer decides whether the sheet switches pages, closes or stays.
    // HandlerScope counts running hooks, so that a further Back, Next or Finish press is dropped
    // and SetActivePage only notes its index for Move to use. Pages have to be added before the
    // first ShowSheet, which measures their templates and activates the start page.
    explicit HandlerScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~HandlerScope() { --m_depth; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    int& m_depth;
};
} // namespace

CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent, int startPage)
    : QDialog(parent), m_strCaption(caption), m_nStartPage(startPage)
{
    setObjectName(QStringLiteral("wizard"));
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The window can grow (and be maximised) to show more of a long list.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    GuardMnemonics(this);

    m_pStack = new QStackedWidget(this);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_pBack = new QPushButton(tr("< &Back"), this);
    m_pNext = new QPushButton(tr("&Next >"), this);
    m_pFinish = new QPushButton(tr("&Finish"), this);
    m_pCancel = new QPushButton(tr("&Cancel"), this);
    m_pBack->setObjectName(QStringLiteral("back"));
    m_pNext->setObjectName(QStringLiteral("next"));
    m_pFinish->setObjectName(QStringLiteral("finish"));
    m_pCancel->setObjectName(QStringLiteral("cancel"));
    for (QPushButton* b : {m_pBack, m_pNext, m_pFinish, m_pCancel})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(m_pBack);
    buttons->setSpacing(0);
    buttons->addWidget(m_pNext);
    buttons->addWidget(m_pFinish);
    buttons->addSpacing(CDialogBuilder::BaseUnits(CDialogBuilder::DialogFont()).width() * 2);
    buttons->addWidget(m_pCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pStack);
    layout->addWidget(line);
    layout->addLayout(buttons);

    connect(m_pBack, &QPushButton::clicked, this, &CPropertySheet::PressBack);
    connect(m_pNext, &QPushButton::clicked, this, &CPropertySheet::PressNext);
    connect(m_pFinish, &QPushButton::clicked, this, &CPropertySheet::PressFinish);
    connect(m_pCancel, &QPushButton::clicked, this, &CPropertySheet::PressCancel);
    UpdateButtons();
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* page)
{
    // Only the pointer is kept and the sheet does not delete the page, so the page must outlive
    // its use here.
    page->m_pSheet = this;
    m_pages.push_back(page);
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    // Null until the first page is activated, because m_nCurrent is negative until then.
    return GetPage(m_nCurrent);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_pages[static_cast<size_t>(i)] == page)
            return i;
    }
    return -1;
}

void CPropertySheet::SetWizardButtons(unsigned flags)
{
    m_nButtons = flags;
    UpdateButtons();
}

void CPropertySheet::UpdateButtons()
{
    // Either finish flag puts Finish in the place of Next; PSWIZB_DISABLEDFINISH alone shows it
    // greyed.
    const bool finish = (m_nButtons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    m_pBack->setEnabled((m_nButtons & PSWIZB_BACK) != 0);
    m_pNext->setVisible(!finish);
    m_pNext->setEnabled((m_nButtons & PSWIZB_NEXT) != 0);
    m_pFinish->setVisible(finish);
    m_pFinish->setEnabled((m_nButtons & PSWIZB_FINISH) != 0);
    // Next or Finish answers Enter.
    m_pNext->setDefault(!finish);
    m_pFinish->setDefault(finish);
}

void CPropertySheet::UpdateTitle()
{
    const CPropertyPage* page = GetActivePage();
    setWindowTitle(page != nullptr ? page->GetCaption() : m_strCaption);
}

bool CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return false;
    // Switching now would pull the page away from under its own running hook, so the index is only
    // noted.
    if (IsInHandler()) {
        m_nPendingBase = index;
        return true;
    }
    // Nothing is shown yet, so this just replaces the start page.
    if (m_nCurrent < 0) {
        m_nStartPage = index;
        return true;
    }
    if (CPropertyPage* old = GetActivePage()) {
        HandlerScope scope(m_nHandlerDepth);
        if (!old->OnKillActive())
            return false;
    }
    ActivatePage(index);
    return true;
}

void CPropertySheet::ActivatePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (page == nullptr)
        return;
    // Set before the page's hooks run, so that GetActivePage already gives the new page inside
    // them.
    m_nCurrent = index;
    // Held to the end of the method, so that page creation, OnSetActive and the slots of
    // PageChanged all count as hooks.
    HandlerScope scope(m_nHandlerDepth);
    if (page->GetSafeHwnd() == nullptr) {
        // The page's window is made when it is first shown.
        page->Create(m_pStack);
        m_pStack->addWidget(page->GetSafeHwnd());
    }
    m_pStack->setCurrentWidget(page->GetSafeHwnd());
    UpdateTitle();
    page->OnSetActive();
    // Focus the first control that takes it, as a dialog does.
    if (isVisible()) {
        // The focus chain is a ring through the whole window, so the walk skips widgets outside
        // the page and ends when it is back at the page itself. If nothing on the page takes the
        // focus, Next gets it.
        QWidget* w = page->GetSafeHwnd()->nextInFocusChain();
        while (w != nullptr && w != page->GetSafeHwnd() &&
               !(page->GetSafeHwnd()->isAncestorOf(w) && w->isEnabled() && w->isVisible() &&
                 (w->focusPolicy() & Qt::TabFocus)))
            w = w->nextInFocusChain();
        if (w != nullptr && w != page->GetSafeHwnd())
            w->setFocus(Qt::TabFocusReason);
        else if (m_pNext->isVisible() && m_pNext->isEnabled())
            m_pNext->setFocus(Qt::TabFocusReason);
    }
    emit PageChanged(index);
}

void CPropertySheet::ShowSheet()
{
    if (m_nCurrent < 0) {
        setFont(CDialogBuilder::DialogFont());
        // Every page is as large as the largest template.
        QSize size;
        for (CPropertyPage* page : m_pages) {
            if (const DlgTemplate* t = FindDialogTemplate(page->GetTemplateId()))
                size = size.expandedTo(CDialogBuilder::TemplateSize(*t));
        }
        // The first size is the least: the pages' controls are placed for it.
        m_pStack->setMinimumSize(size);
        layout()->activate();
        m_firstSize = sizeHint();
        resize(m_firstSize);
        RememberedSize::Restore(this, objectName());
        ActivatePage(m_nStartPage);
    }
    show();
    raise();
    activateWindow();
}

int CPropertySheet::DoModal()
{
    // Modality has to be set before the window is shown; a change on a visible window has no
    // effect.
    setModal(true);
    ShowSheet();
    return exec();
}

void CPropertySheet::Move(bool forward)
{
    CPropertyPage* page = GetActivePage();
    if (page == nullptr || IsInHandler())
        return; // a press while a hook runs is not a second move
    const unsigned needed = forward ? PSWIZB_NEXT : PSWIZB_BACK;
    if ((m_nButtons & needed) == 0)
        return;
    int result = 0;
    {
        HandlerScope scope(m_nHandlerDepth);
        // Drops an index noted earlier, so that only a SetActivePage call from this hook counts.
        m_nPendingBase = -1;
        result = forward ? page->OnWizardNext() : page->OnWizardBack();
    }
    // The noted page is where the step starts, not where it ends: naming index 3 in OnWizardNext
    // and returning 0 leads to page 4.
    const int base = m_nPendingBase >= 0 ? m_nPendingBase : m_nCurrent;
    m_nPendingBase = -1;
    // The hook may also have closed the sheet or changed the active page; the move is then out of
    // date.
    if (result == -1 || m_bEnding || GetActivePage() != page)
        return;
    int target = forward ? base + 1 : base - 1;
    if (result > 0) {
        // A handler may name the template id of the page to go to.
        target = -1;
        for (int i = 0; i < GetPageCount(); ++i) {
            if (GetPage(i)->GetTemplateId() == result)
                target = i;
        }
    }
    // Checked before OnKillActive, so a press that leads nowhere does not transfer the page's
    // data.
    if (target < 0 || target >= GetPageCount())
        return;
    {
        HandlerScope scope(m_nHandlerDepth);
        if (!page->OnKillActive())
            return;
    }
    ActivatePage(target);
}

void CPropertySheet::done(int result)
{
    if (m_firstSize.isValid())
        RememberedSize::Save(this, objectName(), m_firstSize);
    QDialog::done(result);
}

void CPropertySheet::PressBack()
{
    Move(false);
}
void CPropertySheet::PressNext()
{
    Move(true);
}

void CPropertySheet::PressFinish()
{
    CPropertyPage* page = GetActivePage();
    // The flag is tested as well as the button state, so a call that does not come from a click
    // obeys it too.
    if (page == nullptr || IsInHandler() || (m_nButtons & PSWIZB_FINISH) == 0)
        return;
    int result = 0;
    {
        HandlerScope scope(m_nHandlerDepth);
        result = page->OnWizardFinish();
    }
    if (result != 0 && !m_bEnding) {
        // Set before done(), so that a reject() from here on goes straight to QDialog without
        // asking the page again.
        m_bEnding = true;
        done(IDOK);
    }
}

void CPropertySheet::PressCancel()
{
    // Escape and closing the window arrive at reject() as well, so the page is asked in a single
    // place.
    reject();
}

void CPropertySheet::reject()
{
    if (m_bEnding) {
        QDialog::reject();
        return;
    }
    CPropertyPage* page = GetActivePage();
    // With no active page there is nobody to ask, and the sheet closes.
    bool close = true;
    if (page != nullptr) {
        HandlerScope scope(m_nHandlerDepth);
        close = page->OnQueryCancel();
    }
    if (close) {
        m_bEnding = true;
        done(IDCANCEL);
    }
}
