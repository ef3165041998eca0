// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "finish/ApplyStatus.h"
#include "pages/common/CWizardPage.h"
#include "platform/CProgressCtrl.h"
#include "protocol/CComm.h"
#include "protocol/PackageSender.h"
#include "protocol/ServerSettings.h"

// The last page of both sequences: closing texts, the administration-page choice and the
// apply sequence run by Finish (package, settings message, the wait for the result, its
// message and the administration page).
class CFinishPage : public CWizardPage {
    Q_DECLARE_TR_FUNCTIONS(CFinishPage)

public:
    CFinishPage() : CWizardPage(IDD_FINISH) {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardBack() override;
    int OnWizardFinish() override;
    bool OnQueryCancel() override;

    // The administration text: IDS_FINISH_ADDRESSES before its first "http://", then the two
    // addresses of the administration pages from theSettings.
    static QString AdminText();
    // The administration page of a setup: the LAN address up to its first white space and
    // the administration path, or an invalid URL when they make none.
    static QUrl AdminUrl(const ServerSettings& settings);

    CComm m_comm;
    ServerSettings m_settings{};
    std::int32_t m_nServerId = 0;
    std::int32_t m_nServerTag = 0;
    bool m_bOpenAdminPage = true;
    CProgressCtrl m_progress;
    CWnd m_status; // the status line below the bar

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnOpenAdminClicked();
    // The review of the changes, and the settings as a profile file.
    void OnReviewClicked();
    void OnSaveSettingsClicked();
    void EnableReviewAndSave(bool enable);
    void OpenTransport();
    // Range and step of the bar for the current operation; the full value is remembered.
    void SetProgressScale();
    // The apply sequence between the disabling and the re-enabling of the buttons.
    int Apply();
    // Sends the package of the wizard's choice for `operation`; keeps a file picked instead.
    bool SendPackageFile(std::int32_t operation);
    // The transfer's warnings, file dialog, progress bar, status line and event pump.
    PackageSenderHooks PackageHooks();
    // Shows the result's message; true when it reports success.
    bool ShowResult(std::int32_t operation, std::int32_t code);
    // Asks before work that cannot be undone; true when the user wants it (or nothing is asked).
    bool ConfirmDestructiveWork();
    // Opens the administration page; when no browser opens, shows its address to copy.
    void OpenAdminPage();
    void SetStatus(const QString& text);
    // The bar and the status line of the transfer, from what its hooks last gave.
    void ShowTransferStatus();
    // The status line of the wait for the result, at most once a second.
    void ShowWaitStatus();
    // Brings the bar and the status line up to date and processes every pending event, input
    // included; closes the transport once the user confirmed Cancel, which ends any wait at
    // once.
    void PumpEvents();
    // True once a wait step has passed since the last PumpEvents: the transport's waits pump on
    // that rhythm, also during a transfer, not once a chunk.
    bool PumpDue() const;
    bool Stopped() const;

    // What the status line shows: the transfer's clock, the start of the wait for the result.
    enum class Phase { Idle, Sending, Waiting };
    Phase m_phase = Phase::Idle;
    TransferClock m_transferClock;
    // What the transfer's hooks last gave, shown by the next PumpEvents.
    std::int64_t m_nSent = 0;
    std::int64_t m_nTotal = 0;
    int m_nTransferPos = 0;
    TransferClock::Clock::time_point m_lastPump{};
    TransferClock::Clock::time_point m_waitStart{};
    bool m_bLengthyWait = false;
    std::int64_t m_nShownSeconds = -1;

    int m_nProgressFull = 1690;
    bool m_bApplying = false;
    bool m_bStopRequested = false;
};
