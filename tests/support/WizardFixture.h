// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A wizard sheet of either mode, shown offscreen, with answering message boxes. The server
// list pretends one chosen new server instead of discovering, so no datagram is sent.

#include <QLabel>
#include <memory>

#include "app/CAllControlsSheet.h"
#include "app/CSetupApp.h"
#include "pages/common/CWizardPage.h"
#include "support/ModalHelpers.h"
#include "support/PretendedServer.h"

// The step label control and step string of each page template.
struct StepLabel {
    int templateId;
    DlgItemId control;
    int string;
};
inline constexpr StepLabel kStepLabels[] = {
    {IDD_WELCOME, IDC_WELCOME_STEP, IDS_STEP_WELCOME},
    {IDD_SERVER_LIST, IDC_LIST_STEP, IDS_STEP_SERVER_LIST},
    {IDD_HOST, IDC_HOST_STEP, IDS_STEP_HOST},
    {IDD_LAN, IDC_LAN_STEP, IDS_STEP_LAN},
    {IDD_ISP, IDC_ISP_STEP, IDS_STEP_ISP},
    {IDD_INTERNET, IDC_INET_STEP, IDS_STEP_INTERNET},
    {IDD_PASSWORD, IDC_PASSWORD_STEP, IDS_STEP_PASSWORD},
    {IDD_LANGUAGE, IDC_LANGUAGE_STEP, IDS_STEP_LANGUAGE},
    {IDD_SELECT, IDC_SELECT_STEP, IDS_STEP_SELECT},
    {IDD_DISK, IDC_DISK_STEP, IDS_STEP_DISK},
    {IDD_BACKUP, IDC_BACKUP_STEP, IDS_STEP_BACKUP},
    {IDD_RESTORE, IDC_RESTORE_STEP, IDS_STEP_RESTORE},
    {IDD_UPDATE, IDC_UPDATE_STEP, IDS_STEP_UPDATE},
    {IDD_FINISH, IDC_FINISH_STEP, IDS_STEP_FINISH},
};

inline const StepLabel* StepLabelOf(int templateId)
{
    for (const StepLabel& s : kStepLabels) {
        if (s.templateId == templateId)
            return &s;
    }
    return nullptr;
}

// A record that every setup page accepts as it stands, as an appliance may report it.
inline ServerSettings AcceptedRecord()
{
    ServerSettings s{};
    StoreText(s.hostName, "kx20");
    StoreText(s.domainName, "kx20.lan");
    StoreText(s.localIp, "127.0.0.2");
    StoreText(s.subnetMask, "255.0.0.0");
    StoreText(s.gateway, "127.0.0.1");
    StoreText(s.primaryDns, "127.0.0.53");
    return s;
}

// A chosen appliance whose login would bring that record.
inline PretendedServer AcceptedServer(int newServer = 1)
{
    PretendedServer server;
    server.newServer = newServer;
    server.record = AcceptedRecord();
    return server;
}

class WizardFixture {
public:
    explicit WizardFixture(const QString& commandLine)
    {
        theApp.ResetSharedState();
        PretendServerForTest(AcceptedServer());
        AfxSetCommandLine(commandLine);
        sheet = std::make_unique<CAllControlsSheet>(QStringLiteral("Pellory Setup"), nullptr, 0);
        sheet->ShowSheet();
    }
    ~WizardFixture()
    {
        sheet.reset();
        AfxSetCommandLine(QString());
        PretendServerForTest(std::nullopt);
    }
    WizardFixture(const WizardFixture&) = delete;
    WizardFixture& operator=(const WizardFixture&) = delete;

    CPropertyPage* Page() const { return sheet->GetActivePage(); }
    int Template() const { return Page()->GetTemplateId(); }
    QString StepText() const
    {
        const StepLabel* s = StepLabelOf(Template());
        return s != nullptr ? Page()->GetDlgItemText(s->control) : QString();
    }

    FakeMessageBox boxes;
    std::unique_ptr<CAllControlsSheet> sheet;
};

// Builds every page of a sheet of the given mode outside the sheet and activates it, then
// hands it to `check`. Pages not in the mode's sequence are shown too: all exist.
template <typename Check> void ForEachActivatedPage(bool serviceMode, Check check)
{
    FakeMessageBox boxes;
    theApp.ResetSharedState();
    PretendServerForTest(PretendedServer{});
    AfxSetCommandLine(serviceMode ? QStringLiteral("kx20-setup service")
                                  : QStringLiteral("kx20-setup"));
    CAllControlsSheet sheet(QStringLiteral("Pellory Setup"), nullptr, 0);
    QWidget host;
    for (CWizardPage* page : sheet.AllPages()) {
        theApp.m_nStep = 9;
        page->Create(&host);
        page->OnSetActive();
        check(page);
    }
    AfxSetCommandLine(QString());
    PretendServerForTest(std::nullopt);
}
