// SPDX-License-Identifier: GPL-3.0-or-later
#include "WizardSearch.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QTreeWidget>
#include <optional>

#include "AnsweringBoxes.h"
#include "CpuTime.h"
#include "app/CAllControlsSheet.h"
#include "app/CSetupApp.h"
#include "platform/CWinApp.h"
#include "platform/Services.h"

WizardSearch::WizardSearch() : m_boxes(std::make_unique<AnsweringBoxes>())
{
    theApp.ResetSharedState();
    AfxSetCommandLine(QStringLiteral("kx20-setup"));
    m_sheet = std::make_unique<CAllControlsSheet>(QStringLiteral("KX20 Setup"), nullptr, 0);
    m_sheet->ShowSheet();
    QCoreApplication::processEvents();
}

WizardSearch::~WizardSearch()
{
    m_sheet.reset();
    AfxSetCommandLine(QString());
}

WizardSearchRun WizardSearch::Search(pid_t peer, int expected)
{
    WizardSearchRun run;
    if (m_sheet->GetActiveIndex() != CommonPage::Welcome) {
        run.error = "the wizard is not on its welcome page";
        return run;
    }
    CViewHostPage& page = m_sheet->m_viewHostPage;
    const int boxesBefore = m_boxes->shown;
    m_lastRow = {};
    m_nExpected = expected;
    m_lastRowCpu = -1;
    // The page's window is made at its first activation: its insertions are timed from the
    // second search on.
    if (auto* tree = qobject_cast<QTreeWidget*>(page.m_list.GetSafeHwnd());
        tree != nullptr && !m_bWatching) {
        QObject::connect(tree->model(), &QAbstractItemModel::rowsInserted, tree,
                         [this](const QModelIndex&, int, int last) {
                             m_lastRow = Clock::now();
                             // A thread's CPU time costs a file read: taken once.
                             if (last + 1 == m_nExpected)
                                 m_lastRowCpu = ThreadCpuSeconds().value_or(-1);
                         });
        m_bWatching = true;
    }
    std::optional<CpuSplit> peerCpu;
    if (peer > 0)
        peerCpu.emplace(peer);
    const std::optional<double> cpu = ThreadCpuSeconds();
    const Clock::time_point next = Clock::now();
    m_sheet->PressNext();
    if (peerCpu) {
        peerCpu->End();
        run.peerCpuMs = peerCpu->Peer() >= 0 ? peerCpu->Peer() * 1e3 : -1;
    }
    // What the search drew is painted before anything is measured.
    QCoreApplication::processEvents();
    if (m_sheet->GetActiveIndex() != CommonPage::ServerList) {
        run.error = "Next did not reach the server list";
        return run;
    }
    run.listed = page.m_list.GetItemCount();
    if (run.listed > 0 && m_lastRow != Clock::time_point{}) {
        run.lastRowMs = std::chrono::duration<double, std::milli>(m_lastRow - next).count();
        run.cpuMs = m_lastRowCpu >= 0 && cpu ? (m_lastRowCpu - *cpu) * 1e3 : -1;
    }
    run.status = page.GetDlgItemText(IDC_LIST_STATUS);
    run.messages = m_boxes->shown - boxesBefore;
    run.ok = true;
    return run;
}

void WizardSearch::Back()
{
    if (m_sheet->GetActiveIndex() == CommonPage::ServerList)
        m_sheet->PressBack();
    QCoreApplication::processEvents();
}
