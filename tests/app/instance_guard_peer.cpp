// SPDX-License-Identifier: GPL-3.0-or-later
// A minimal program guarded by CInstanceGuard, started by the instance guard tests.
//
// As the primary it prints "primary", then "raise" each time its raise handler runs, and ends
// after --lifetime-ms. As a secondary it prints "forwarded" and exits 0, or "no answer" and
// exits 2.
//
// Options: --timeout-ms N (answer time-out of Acquire), --lifetime-ms N (default 20000),
// --handler-delay-ms N (set the raise handler only after N ms), --no-handler.

#include "app/CInstanceGuard.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

void Say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int IntOption(const QCommandLineParser& parser, const QCommandLineOption& option, int fallback)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    return ok && value >= 0 ? value : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption timeout(QStringLiteral("timeout-ms"), QString(), QStringLiteral("ms"));
    const QCommandLineOption lifetime(QStringLiteral("lifetime-ms"), QString(),
                                      QStringLiteral("ms"));
    const QCommandLineOption delay(QStringLiteral("handler-delay-ms"), QString(),
                                   QStringLiteral("ms"));
    const QCommandLineOption noHandler(QStringLiteral("no-handler"));
    parser.addOptions({timeout, lifetime, delay, noHandler});
    parser.process(app);

    CInstanceGuard guard;
    switch (guard.Acquire(IntOption(parser, timeout, 2000))) {
    case CInstanceGuard::Result::Forwarded:
        Say("forwarded");
        return 0;
    case CInstanceGuard::Result::NoAnswer:
        Say("no answer");
        return 2;
    case CInstanceGuard::Result::Primary:
        break;
    }

    Say("primary");
    if (!parser.isSet(noHandler)) {
        QTimer::singleShot(IntOption(parser, delay, 0), &guard, [&guard] {
            guard.SetRaiseHandler([](const QString&) { Say("raise"); });
        });
    }
    // Ends by itself, so a test that loses track of it leaves nothing running for long.
    QTimer::singleShot(IntOption(parser, lifetime, 20000), &app, &QCoreApplication::quit);
    return app.exec();
}
