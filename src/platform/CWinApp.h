// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application object: one per program, created before start-up. The program's
// entry creates the QApplication and calls Run, which calls InitInstance.

#include <QString>
#include <QWidget>

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // False: the program ends at once. True: the message loop runs, which with no
    // main window ends at once too.
    virtual bool InitInstance() { return false; }
    virtual int ExitInstance() { return m_nExitCode; }
    // Runs InitInstance and, when it returns true, the application's event loop while a
    // main window exists. Returns the exit code.
    int Run();

    // The application title: the program file's name.
    QString AppTitle() const;

    QWidget* m_pMainWnd = nullptr;
    int m_nExitCode = 0;
};

// The one application object.
CWinApp* AfxGetApp();
// A plain modal message box (OK button, no icon) with the application title as caption.
int AfxMessageBox(const QString& text);
// The process's whole command line (the program's path and every argument, joined by blanks).
QString AfxGetCommandLine();
void AfxSetCommandLine(const QString& line);
