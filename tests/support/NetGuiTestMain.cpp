// SPDX-License-Identifier: GPL-3.0-or-later
// Entry of the GUI tests that talk to appliances: a private network namespace while the
// process has one thread, shortened protocol waits, then the QApplication and the tests.
// KX20_DEFAULT_TIME_SCALE (a compile definition of the test target) is the factor of the
// protocol's waits unless the environment already sets one.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/DialogIds.h"
#include "platform/Services.h"
#include "support/NetNamespace.h"

int main(int argc, char** argv)
{
    // What the wizard keeps between runs (its window size) goes to a folder of this run, never
    // to the user's own settings; programs the tests start inherit it.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const std::string why = EnterPrivateNetwork();
    if (!why.empty())
        std::fprintf(stderr, "note: tests that open sockets will %s: %s\n",
                     std::getenv("CI") != nullptr ? "fail" : "be skipped", why.c_str());
    setenv("KX20_TEST_TIME_SCALE", KX20_DEFAULT_TIME_SCALE, 0);
    // Offscreen unless a test entry asks for a real (virtual) display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Services::SelectStringVariant(1033);
    // A control looked up in a dialog that has no such id fails the test loudly.
    SetStrictDlgItemLookups(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
