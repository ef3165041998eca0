// SPDX-License-Identifier: GPL-3.0-or-later
// kx20-setup: finds KX20 appliances on the LAN and sets them up or services them.
#include <QApplication>
#include <cstdio>

#include "app/CAllControlsSheet.h"
#include "app/CSetupApp.h"
#include "app/CommandLine.h"
#include "app/StartupProfile.h"
#include "platform/Services.h"
#include "protocol/CComm.h"
#include "resources/TextVariants.h"

namespace {

// True when Qt can open a window: a platform other than X11 or Wayland was chosen
// (offscreen, vnc...), or one of their display variables is set.
bool HasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const CommandLineOptions options = ParseCommandLine(args);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "kx20-setup: %s\n%s", qPrintable(options.error),
                     qPrintable(UsageText()));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(UsageText()), stdout);
        return 0;
    }
    for (const QString& address : options.broadcast)
        theApp.m_broadcastAddresses.push_back(address.toStdString());
    for (const QString& name : options.interfaces)
        theApp.m_interfaceNames.push_back(name.toLocal8Bit().toStdString());
    if (CComm probe; !probe.SetDestinations(theApp.m_broadcastAddresses)) {
        std::fprintf(stderr, "kx20-setup: --broadcast takes an IPv4 address such as "
                             "127.255.255.255\n");
        return 2;
    }
    if (options.version) {
        std::printf("kx20-setup %s\n", KX20_VERSION);
        return 0;
    }
    if (!HasDisplay()) {
        std::fputs("kx20-setup: no display to show the wizard on (DISPLAY and WAYLAND_DISPLAY "
                   "are not set); start it from a desktop session or under xvfb-run.\n",
                   stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kx20-setup"));
    QApplication::setApplicationVersion(QStringLiteral(KX20_VERSION));
    // Lets the desktop match the window to its menu entry and icon (the Wayland app id).
    const QString modeLine = ModeCommandLine(args);
    const bool serviceMode = CAllControlsSheet::IsServiceCommandLine(modeLine);
    QGuiApplication::setDesktopFileName(serviceMode ? QStringLiteral("com.ostrel.kx20setup.service")
                                                    : QStringLiteral("com.ostrel.kx20setup"));
    if (options.langId != 0 && !Services::SelectStringVariant(options.langId)) {
        std::fprintf(stderr,
                     "kx20-setup: --lang %d: no such text variant "
                     "(1028, 1031, 1040, 1041 or 1033)\n",
                     options.langId);
        return 2;
    }
    // The variant of the locale, unless --lang chose one: with its table come the translations
    // of every other text, Qt's own dialogs included, before the first window is built.
    if (options.langId == 0)
        Services::SelectStringVariant(VariantForLocale(MessagesLocaleFromEnvironment()));
    if (QString error;
        !options.settings.isEmpty() && !LoadStartupProfile(options.settings, serviceMode, error)) {
        std::fprintf(stderr, "kx20-setup: %s\n", qPrintable(error));
        return 2;
    }
    AfxSetCommandLine(modeLine);
    return theApp.Run();
}
