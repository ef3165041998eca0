// SPDX-License-Identifier: GPL-3.0-or-later
#include "FinishPageRun.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QString>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "AnsweringBoxes.h"
#include "ChildProcess.h"
#include "SpanMeter.h"
#include "app/CAllControlsSheet.h"
#include "app/CSetupApp.h"
#include "finish/ApplyStatus.h"
#include "platform/CWinApp.h"
#include "platform/Services.h"
#include "protocol/CComm.h"
#include "protocol/Messages.h"
#include "support/SelectAppliance.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t kServerId = 7;

// Opens no browser.
class NoBrowser : public IUrlService {
public:
    NoBrowser() { Services::SetUrl(this); }
    ~NoBrowser() override { Services::SetUrl(nullptr); }
    NoBrowser(const NoBrowser&) = delete;
    NoBrowser& operator=(const NoBrowser&) = delete;
    bool Open(const QUrl&) override { return false; }
};

// Calls `painted` whenever the status line is painted with the transfer's text: the last call
// is the end of the transfer as the user sees it.
class TransferPaints : public QObject {
public:
    TransferPaints(QLabel* status, std::function<void()> painted)
        : m_status(status), m_painted(std::move(painted)),
          m_sending(TransferStatus(0, 1, std::nullopt).section(QLatin1Char(':'), 0, 0))
    {
        status->installEventFilter(this);
    }
    ~TransferPaints() override { m_status->removeEventFilter(this); }
    TransferPaints(const TransferPaints&) = delete;
    TransferPaints& operator=(const TransferPaints&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_status->text().startsWith(m_sending))
            m_painted();
        return false;
    }

private:
    QLabel* m_status;
    std::function<void()> m_painted;
    QString m_sending;
};

std::string Number(std::optional<std::uint64_t> n)
{
    return n ? std::to_string(*n) : "-1";
}

// The child's work; one line for the parent: "ok <seconds> <cpu> <peer cpu> <calls> <peer
// calls> <paintings>" or "error <text>".
std::string RunPage(const FinishPageJob& job)
{
    const std::string dir = job.dir.string();
    if (chdir(dir.c_str()) != 0)
        return "error cannot enter " + dir;
    // The window size the wizard remembers goes to the run's folder, not the user's.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes (the offscreen platform's among them) go to a file, read on a failure.
    if (std::freopen((dir + "/page-stderr.txt").c_str(), "w", stderr) == nullptr)
        return "error cannot write to " + dir;
    int argc = 1;
    char name[] = "transfer";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    Services::SelectStringVariant(1033);
    AnsweringBoxes boxes;
    NoBrowser browser;

    SelectAppliance(kServerId);
    // As the server list leaves them after a login to a new appliance that acknowledges
    // chunks; its record is all zero, as the emulator's own is.
    theApp.ResetSharedState();
    AfxSetCommandLine(QStringLiteral("kx20-setup"));
    theApp.m_broadcastAddresses = {"127.255.255.255"};
    theApp.m_nServerId = kServerId;
    theApp.m_nServerTag = 0;
    theApp.m_bAckedTransfer = 1;
    theApp.m_nServerAddress = htonl(INADDR_LOOPBACK);
    theSettings.Clear();
    theSettings.operation = kOpSetup;

    CAllControlsSheet sheet(QStringLiteral("KX20 Setup"), nullptr, 0);
    sheet.ShowSheet();
    if (!sheet.SetActivePage(sheet.GetPageCount() - 1))
        return "error the finish page did not become current";
    sheet.m_finishPage.m_bOpenAdminPage = false;
    QCoreApplication::processEvents(); // painted, as the user sees it before pressing Finish

    auto* status = qobject_cast<QLabel*>(sheet.m_finishPage.GetDlgItem(IDC_FINISH_STATUS));
    if (status == nullptr)
        return "error the finish page has no status line";
    TransferRun run;
    run.paintings = 0;
    {
        SpanMeter span("finish-page", job.peer, job.countCalls);
        const TransferPaints paints(status, [&span, &run] {
            span.End(run);
            ++run.paintings;
        });
        sheet.PressFinish();
    }

    if (!boxes.firstAt)
        return "error Finish showed no message";
    if (!boxes.first.contains(QStringLiteral("Complete")))
        return "error Finish showed \"" + boxes.first.simplified().toStdString() + "\"";
    if (run.seconds <= 0)
        return "error the status line never showed the transfer";
    char line[160];
    std::snprintf(line, sizeof line, "ok %.9f %.9f %.9f %s %s %d", run.seconds, run.selfCpu,
                  run.peerCpu, Number(run.selfCalls).c_str(), Number(run.peerCalls).c_str(),
                  run.paintings);
    return line;
}

// Everything the child wrote until it closed the pipe, at most `limitMs` long.
std::string ReadAll(int fd, int limitMs)
{
    std::string text;
    const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
    char buffer[512];
    while (Clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

} // namespace

TransferRun SendThroughFinishPage(const FinishPageJob& job)
{
    TransferRun run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        run.error = "pipe failed";
        return run;
    }
    ChildProcess child;
    const bool started = child.Fork([&job, fds] {
        close(fds[0]);
        alarm(static_cast<unsigned>(job.limitSeconds + 20)); // the default action ends it
        const std::string line = RunPage(job) + "\n";
        const bool written =
            write(fds[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
        close(fds[1]);
        return written ? 0 : 1;
    });
    close(fds[1]);
    const std::string line = started ? ReadAll(fds[0], (job.limitSeconds + 30) * 1000) : "";
    close(fds[0]);
    // It ends by itself once it has answered; a child that does not is ended.
    for (int i = 0; i < 500 && child.Running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    child.Stop(SIGKILL, 1000);
    if (!started) {
        run.error = "cannot fork";
        return run;
    }
    long long calls = -1;
    long long peerCalls = -1;
    if (std::sscanf(line.c_str(), "ok %lf %lf %lf %lld %lld %d", &run.seconds, &run.selfCpu,
                    &run.peerCpu, &calls, &peerCalls, &run.paintings) == 6) {
        if (calls >= 0)
            run.selfCalls = static_cast<std::uint64_t>(calls);
        if (peerCalls >= 0)
            run.peerCalls = static_cast<std::uint64_t>(peerCalls);
        run.ok = true;
    } else {
        run.error = line.rfind("error ", 0) == 0 ? line.substr(6, line.find('\n') - 6)
                                                 : "the finish page's process ended: " + line;
        const std::string notes = ReadWholeFile(job.dir / "page-stderr.txt");
        if (!notes.empty())
            run.error += "; it wrote: " + notes;
    }
    return run;
}
