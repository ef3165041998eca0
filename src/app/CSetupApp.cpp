// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CSetupApp.h"

#include <cstdio>
#include <cstring>

#include "app/CAllControlsSheet.h"
#include "app/CInstanceGuard.h"
#include "app/OtherModeNotice.h"

CSetupApp theApp;
ServerSettings theSettings{};

CSetupApp::CSetupApp() = default;
CSetupApp::~CSetupApp() = default;

void CSetupApp::ResetSharedState()
{
    m_bServiceMode = 0;
    m_nServiceItem = 0;
    m_nServerId = 0;
    m_nServerTag = 0;
    std::memset(&m_login, 0, sizeof m_login);
    m_bAckedTransfer = 0;
    m_nStep = 0;
    m_nServerAddress = 0;
    m_serverInterface = {};
    m_packageChoice = {};
    m_profile.reset();
    m_loginSettings.Clear();
}

bool CSetupApp::InitInstance()
{
    // A copy that already shows the wizard is brought to the front instead; when it runs the
    // other mode, both say that it has to be closed first.
    const bool serviceMode = CAllControlsSheet::IsServiceCommandLine(AfxGetCommandLine());
    m_pGuard = std::make_unique<CInstanceGuard>();
    m_pGuard->SetMode(ModeWord(serviceMode));
    switch (m_pGuard->Acquire()) {
    case CInstanceGuard::Result::Primary:
        break;
    case CInstanceGuard::Result::Forwarded:
        if (const QString running = m_pGuard->RunningMode();
            !running.isEmpty() && running != m_pGuard->Mode())
            fprintf(stderr, "%s\n", qPrintable(OtherModeRunningText(!serviceMode)));
        return false;
    case CInstanceGuard::Result::NoAnswer:
        fprintf(stderr, "kx20-setup: another copy is running but does not answer; "
                        "close it and start again.\n");
        m_nExitCode = 1;
        return false;
    }

    CAllControlsSheet sheet(QStringLiteral("Pellory Setup"), nullptr, 0);
    m_pMainWnd = &sheet;
    m_pGuard->SetRaiseHandler([&sheet, serviceMode](const QString& requesterMode) {
        sheet.showNormal();
        sheet.raise();
        sheet.activateWindow();
        if (!requesterMode.isEmpty() && requesterMode != ModeWord(serviceMode)) {
            ShowOtherModeNotice(&sheet, serviceMode);
            qCDebug(lcInstance, "told the user that %s mode needs this wizard closed",
                    qUtf8Printable(requesterMode));
        }
    });
    sheet.DoModal();
    m_pMainWnd = nullptr;
    // The guard's socket belongs to this run of the application, not to the global object.
    m_pGuard.reset();
    return false;
}
