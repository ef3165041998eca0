// SPDX-License-Identifier: GPL-3.0-or-later
#include "finish/CFinishPage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <optional>
#include <vector>

#include "app/CSetupApp.h"
#include "finish/ChangesReview.h"
#include "finish/SettingsSaver.h"
#include "pages/common/TransportSetup.h"
#include "platform/Anchors.h"
#include "platform/CPropertySheet.h"
#include "platform/Services.h"
#include "protocol/PackageChoice.h"
#include "protocol/ResultText.h"
#include "protocol/SettingsExchange.h"
#include "protocol/UserText.h"
#include "settings/CodePage.h"
#include "settings/DestructiveWork.h"

namespace {

unsigned IconType(ResultIcon icon)
{
    return icon == ResultIcon::Information ? MB_ICONINFORMATION : MB_ICONSTOP;
}

} // namespace

void CFinishPage::DoDataExchange(CDataExchange* pDX)
{
    CWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FINISH_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_FINISH_STATUS, m_status);
}

bool CFinishPage::OnInitDialog()
{
    CWizardPage::OnInitDialog();
    m_bOpenAdminPage = true;
    SetProgressScale();
    OnClicked(IDC_FINISH_OPEN_ADMIN, [this] { OnOpenAdminClicked(); });
    OnClicked(IDC_FINISH_REVIEW, [this] { OnReviewClicked(); });
    OnClicked(IDC_FINISH_SAVE_SETTINGS, [this] { OnSaveSettingsClicked(); });
    // A larger window gives the status line more room.
    SetDlgItemAnchor(IDC_FINISH_PROGRESS, ANCHOR_GROW_WIDTH);
    SetDlgItemAnchor(IDC_FINISH_STATUS, ANCHOR_GROW_WIDTH | ANCHOR_GROW_HEIGHT);
    return true;
}

void CFinishPage::SetProgressScale()
{
    const std::int32_t operation = theSettings.operation;
    int step = 1;
    if (operation == kOpSetup) {
        // At step 2, 195 calls of StepIt fill a setup's range of 390; at step 1, the range of 1690
        // takes 1690 calls.
        m_nProgressFull = 390;
        step = 2;
    } else if (operation == kOpFirmwareUpdate) {
        m_nProgressFull = 100;
    } else {
        m_nProgressFull = 1690;
    }
    m_progress.SetRange(0, m_nProgressFull);
    m_progress.SetStep(step);
}

QString CFinishPage::AdminText()
{
    QString text = LoadString(IDS_FINISH_ADDRESSES);
    const qsizetype at = text.indexOf(QStringLiteral("http://"));
    text = at >= 0 ? text.left(at) : QString();
    const QString lan = RecordText(FieldText(theSettings.localIp));
    const QString domain = RecordText(FieldText(theSettings.domainName));
    const QString path = RecordText(FieldText(theSettings.adminPath));
    // The three values go in with one call of arg, so a percent sign inside one is not taken for a
    // marker. The path, %2, is used twice.
    return text + QStringLiteral("http://%1/%2/\nhttp://%3/%2/").arg(lan, path, domain);
}

QUrl CFinishPage::AdminUrl(const ServerSettings& settings)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(RecordText(FirstWord(FieldText(settings.localIp))), QUrl::StrictMode);
    url.setPath(QLatin1Char('/') + RecordText(FieldText(settings.adminPath)) + QLatin1Char('/'));
    // A record without a usable host gives an empty, invalid QUrl, for which OpenAdminPage does
    // nothing.
    if (url.host().isEmpty())
        return {};
    return url;
}

bool CFinishPage::OnSetActive()
{
    SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    if (App().m_bServiceMode) {
        for (DlgItemId id :
             {IDC_FINISH_ADDRESSES, IDC_FINISH_OPEN_ADMIN_TEXT, IDC_FINISH_OPEN_ADMIN_LABEL})
            SetDlgItemText(id, QString());
        ShowDlgItem(IDC_FINISH_OPEN_ADMIN, false);
    } else {
        SetDlgItemText(IDC_FINISH_ADDRESSES, AdminText());
        SetTexts({{IDC_FINISH_OPEN_ADMIN_TEXT, IDS_FINISH_OPEN_ADMIN_TEXT},
                  {IDC_FINISH_OPEN_ADMIN_LABEL, IDS_FINISH_OPEN_ADMIN}});
    }
    SetTexts({{IDC_FINISH_CONGRATULATIONS, IDS_FINISH_CONGRATULATIONS},
              {IDC_FINISH_MORE_SETTINGS, IDS_FINISH_MORE_SETTINGS},
              {IDC_FINISH_CLOSE_HINT, IDS_FINISH_CLOSE_HINT}});
    SetTexts({{IDC_FINISH_REVIEW, IDS_FINISH_REVIEW},
              {IDC_FINISH_SAVE_SETTINGS, IDS_FINISH_SAVE_SETTINGS}});
    if (App().m_nServiceItem == kFlashResetItem)
        theSettings.operation = kOpFlashReset;
    SetStepLabel(IDC_FINISH_STEP, IDS_STEP_FINISH);
    CheckDlgButton(IDC_FINISH_OPEN_ADMIN, BST_CHECKED);
    m_bOpenAdminPage = true;
    m_settings = theSettings;
    m_nServerId = App().m_nServerId;
    m_nServerTag = App().m_nServerTag;
    // The bar follows the operation of this activation (Back may have changed it).
    SetProgressScale();
    m_progress.SetPos(0);
    SetStatus(QString());
    OpenTransport();
    return CWizardPage::OnSetActive();
}

bool CFinishPage::OnKillActive()
{
    m_comm.Close();
    return CWizardPage::OnKillActive();
}

void CFinishPage::OpenTransport()
{
    // Requests go out on the chosen appliance's interface only.
    ConfigureTransport(m_comm, ChosenApplianceInterfaces());
    // Outside the apply sequence the window paints but takes no input during a wait; during
    // it, Cancel stays live (Back and Finish are disabled, the sheet ignores their presses).
    // This also pumps a transfer's events: each acknowledged chunk waits here.
    m_comm.SetWaitHook([this] {
        if (m_bApplying) {
            if (PumpDue())
                PumpEvents();
        } else
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    m_comm.ClearPeerFilter();
    m_comm.Open();
}

void CFinishPage::PumpEvents()
{
    m_lastPump = TransferClock::Clock::now();
    if (m_phase == Phase::Sending)
        ShowTransferStatus();
    else if (m_phase == Phase::Waiting)
        ShowWaitStatus();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (Stopped())
        m_comm.Close();
}

bool CFinishPage::PumpDue() const
{
    return TransferClock::Clock::now() - m_lastPump >= CComm::kWaitStep;
}

// Either a confirmed Cancel on this page or a sheet that is closing stops the sequence. Without a
// parent sheet only the flag counts.
bool CFinishPage::Stopped() const
{
    const CPropertySheet* sheet = GetParentSheet();
    return m_bStopRequested || (sheet != nullptr && sheet->IsEnding());
}

void CFinishPage::OnOpenAdminClicked()
{
    m_bOpenAdminPage = !m_bOpenAdminPage;
}

void CFinishPage::OnReviewClicked()
{
    CTableBox::Show(GetSafeHwnd(),
                    ChangesReview(App().m_loginSettings, m_settings, RecordCodePage()));
}

void CFinishPage::OnSaveSettingsClicked()
{
    const ProfileMode mode = App().m_bServiceMode ? ProfileMode::Service : ProfileMode::Setup;
    // Without a returned text the status line keeps what it shows.
    if (const std::optional<QString> done =
            SaveSettingsProfile(GetSafeHwnd(), m_settings, mode, RecordCodePage()))
        SetStatus(*done);
}

void CFinishPage::EnableReviewAndSave(bool enable)
{
    EnableDlgItem(IDC_FINISH_REVIEW, enable);
    EnableDlgItem(IDC_FINISH_SAVE_SETTINGS, enable);
}

int CFinishPage::OnWizardBack()
{
    if (!App().m_bServiceMode)
        return BackTo(SetupPage::Language);
    // Back to the page of the chosen item, or to the selection after the flash-card reset.
    static constexpr ServicePage::Index kItemPages[] = {ServicePage::DiskMirror,
                                                        ServicePage::Backup, ServicePage::Restore,
                                                        ServicePage::FirmwareUpdate};
    const int item = App().m_nServiceItem;
    return BackTo(item >= 0 && item < 4 ? kItemPages[item] : ServicePage::Selection);
}

bool CFinishPage::OnQueryCancel()
{
    // Once the settings are sent, stopping the wait no longer keeps them from the appliance.
    if (m_bApplying && m_phase == Phase::Waiting) {
        if (MessageBox(CancelAfterSendingText(), CaptionText(kSetupCaption),
                       MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
            return false;
    } else if (!ConfirmCancel(kSetupCaption)) {
        return false;
    }
    // A running apply sequence sees this after its current wait and stops.
    if (m_bApplying)
        m_bStopRequested = true;
    return true;
}

int CFinishPage::OnWizardFinish()
{
    if (m_bApplying)
        return 0; // never a sequence inside a sequence
    // Asked before any state changes, so a refusal leaves the page just as it was.
    if (!ConfirmDestructiveWork())
        return 0;
    m_bApplying = true;
    // Cleared for each run; a flag left set would stop the new sequence at its first check.
    m_bStopRequested = false;
    // Back and Finish stay disabled for the whole sequence; Cancel stays live.
    SetWizardButtons(PSWIZB_DISABLEDFINISH);
    // Input still gets through during the sequence, and these buttons would open their dialogs in
    // the middle of a wait.
    EnableReviewAndSave(false);
    int result = 0;
    {
        CWaitCursor wait;
        result = Apply();
    }
    m_bApplying = false;
    m_phase = Phase::Idle;
    // Apply returns 0 both for a stop and for a failure that keeps the page, so Stopped tells them
    // apart; a stop becomes 1 and closes the wizard.
    if (result != 0 || Stopped()) {
        // The wizard closes: nothing more goes out.
        m_comm.Close();
        return result != 0 ? result : 1;
    }
    SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    EnableReviewAndSave(true);
    return 0;
}

bool CFinishPage::SendPackageFile(std::int32_t operation)
{
    PackageChoice& choice = App().m_packageChoice;
    PackageJob job;
    job.package = {PackagePathFor(choice, operation, FieldText(theSettings.description)), false,
                   operation};
    // Without a picked package the setup and the disk service name setup.pkg in the record.
    if (!choice.picked && operation != kOpFirmwareUpdate)
        StoreText(theSettings.description, kDefaultPackageName);
    job.acked = App().m_bAckedTransfer != 0;
    job.serverId = m_nServerId;
    job.serverTag = m_nServerTag;

    m_nTransferPos = m_progress.GetPos();
    const bool sent = SendPackage(m_comm, job, PackageHooks());
    // The bar and the line end where the transfer ended, shown whatever the rhythm skipped.
    if (m_phase == Phase::Sending)
        PumpEvents();
    m_phase = Phase::Idle;
    if (!sent)
        SetStatus(QString());
    if (job.package.picked) {
        // The file picked in the dialog: its full path opens it from now on; description gets
        // it when it fits.
        choice = job.package;
        StoreText(theSettings.description, choice.path);
    }
    return sent;
}

PackageSenderHooks CFinishPage::PackageHooks()
{
    PackageSenderHooks hooks;
    hooks.warning = [this](const std::string& text) {
        if (m_phase == Phase::Sending)
            ShowTransferStatus();
        MessageBox(QString::fromStdString(text), tr("Warning"), MB_ICONEXCLAMATION);
    };
    hooks.choosePackage = [this]() -> std::optional<std::string> {
        const std::optional<QString> chosen = Services::FileDialog().GetOpenFileName(
            GetSafeHwnd(), QString::fromStdString(UserText("PackageSender", kPackageFilter)),
            QString::fromUtf8(kPackageDefaultExt));
        if (!chosen)
            return std::nullopt;
        return QFile::encodeName(*chosen).toStdString();
    };
    // Before each chunk the hooks only take note; the bar and the status line follow at most
    // once a wait step, when the events are pumped, and at the transfer's start and end. An
    // acknowledged chunk always waits for its answer, and the transport's wait hook pumps on
    // that rhythm (see OpenTransport), so the chunks need no pump of their own: no look at the
    // clock for each chunk.
    hooks.setProgress = [this](int position) { m_nTransferPos = position; };
    hooks.advanceProgress = [this](int amount) { m_progress.OffsetPos(amount); };
    hooks.sentBytes = [this](std::int64_t sent, std::int64_t total) {
        m_nSent = sent;
        m_nTotal = total;
        if (m_phase != Phase::Sending) {
            m_phase = Phase::Sending;
            m_transferClock.Start(TransferClock::Clock::now());
            PumpEvents(); // the start shows at once
        }
    };
    hooks.cancelled = [this] { return Stopped(); };
    return hooks;
}

int CFinishPage::Apply()
{
    const std::int32_t operation = theSettings.operation;
    m_progress.SetPos(0);

    // Replies count only from the chosen appliance or, for a setup, its new LAN address.
    m_comm.SetPeerFilter(ResultPeers(App().m_nServerAddress, m_settings));

    if (SendsPackage(operation)) {
        if (!SendPackageFile(operation) || Stopped())
            return 0;
    }

    SendSettingsMessage(m_comm, m_nServerId, m_nServerTag, m_settings);
    m_phase = Phase::Waiting;
    m_waitStart = TransferClock::Clock::now();
    m_bLengthyWait = operation == kOpDiskService || operation == kOpFirmwareUpdate;
    m_nShownSeconds = -1;
    ShowWaitStatus();
    ResultWaitHooks hooks;
    hooks.stopped = [this] { return Stopped(); };
    hooks.waited = [this] {
        m_progress.StepIt();
        PumpEvents();
    };
    const ResultOutcome result = WaitForResult(m_comm, operation, hooks);
    if (result.end == ResultEnd::Stopped)
        return 0;
    if (result.end == ResultEnd::NoResult) {
        MessageBox(QString::fromStdString(UserText("SettingsExchange", kTransmissionFailText)),
                   tr("Warning"), MB_ICONEXCLAMATION);
        // The page stays, so that the user can send everything again.
        m_comm.EndExchange();
        SetStatus(RetryStatus());
        return 0;
    }
    const std::int32_t code = result.code;

    m_progress.OffsetPos(m_nProgressFull);
    m_phase = Phase::Idle;
    SetStatus(tr("The appliance has answered."));
    const bool success = ShowResult(operation, code);
    m_comm.EndExchange();
    if (!success) {
        // The page stays with everything the user entered, for a correction and another try.
        SetStatus(RetryStatus());
        return 0;
    }
    // The administration page opens only after a successful setup.
    if (operation == kOpSetup && code == 0 && m_bOpenAdminPage && !App().m_bServiceMode)
        OpenAdminPage();
    return 1;
}

bool CFinishPage::ShowResult(std::int32_t operation, std::int32_t code)
{
    const ResultMessage message = ResultMessageFor(operation, App().m_nServiceItem, code,
                                                   LoadString(IDS_COMPLETE).toStdString());
    QString text = QString::fromStdString(message.text);
    // After a setup the message holds the administration page's address, to select and copy.
    const QUrl admin = AdminUrl(theSettings);
    if (operation == kOpSetup && code == 0 && !App().m_bServiceMode && admin.isValid())
        text += QLatin1String("\n\n") +
                QCoreApplication::translate("CFinishPage", "System Administration Manager: %1")
                    .arg(admin.toString());
    MessageBox(text, QString::fromStdString(message.caption), IconType(message.icon));
    return message.icon == ResultIcon::Information;
}

bool CFinishPage::ConfirmDestructiveWork()
{
    const std::optional<QString> question = DestructiveQuestion(m_settings, RecordCodePage());
    if (!question)
        return true;
    return MessageBox(*question, CaptionText(kServiceCaption),
                      MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDOK;
}

void CFinishPage::OpenAdminPage()
{
    const QUrl url = AdminUrl(theSettings);
    if (!url.isValid() || Services::Url().Open(url))
        return;
    MessageBox(tr("No web browser could be opened for the System Administration Manager. Open "
                  "this address in a browser:\n\n%1")
                   .arg(url.toString()),
               CaptionText(kSetupCaption), MB_ICONINFORMATION);
}

void CFinishPage::SetStatus(const QString& text)
{
    m_status.SetWindowText(text);
}

void CFinishPage::ShowTransferStatus()
{
    m_progress.SetPos(m_nTransferPos);
    SetStatus(TransferStatus(m_nSent, m_nTotal,
                             m_transferClock.Left(m_nSent, m_nTotal, TransferClock::Clock::now())));
}

void CFinishPage::ShowWaitStatus()
{
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(TransferClock::Clock::now() - m_waitStart);
    if (elapsed.count() == m_nShownSeconds)
        return;
    m_nShownSeconds = elapsed.count();
    SetStatus(WaitStatus(elapsed, ResultWaitLimit(m_settings.operation), m_bLengthyWait));
}
