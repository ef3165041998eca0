// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CWinApp.h"

#include <QApplication>
#include <QFileInfo>

#include "platform/Services.h"

namespace {
// Holds the process-wide application pointer and a command line that can be set by hand, which the
// free functions below read. The first CWinApp constructed registers itself, and its destructor
// clears the pointer again. Run goes from InitInstance through the event loop to ExitInstance,
// whose result is the exit code on each path.
CWinApp* g_pApp = nullptr;
QString g_commandLine;
} // namespace

CWinApp::CWinApp()
{
    if (g_pApp == nullptr)
        g_pApp = this;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
}

int CWinApp::Run()
{
    if (!InitInstance())
        return ExitInstance();
    if (m_pMainWnd != nullptr && m_pMainWnd->isVisible())
        QApplication::exec();
    return ExitInstance();
}

QString CWinApp::AppTitle() const
{
    const QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        return QFileInfo(args.front()).fileName();
    return QCoreApplication::applicationName();
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

int AfxMessageBox(const QString& text)
{
    const QString caption =
        g_pApp != nullptr ? g_pApp->AppTitle() : QCoreApplication::applicationName();
    return Services::MessageBox().Show(QApplication::activeWindow(), text, caption, MB_OK);
}

QString AfxGetCommandLine()
{
    // Tests for null, not for empty: an empty but non-null line that was set is returned as it is.
    if (!g_commandLine.isNull())
        return g_commandLine;
    return QCoreApplication::arguments().join(QLatin1Char(' '));
}

void AfxSetCommandLine(const QString& line)
{
    g_commandLine = line;
}
