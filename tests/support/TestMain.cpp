// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry: the offscreen platform is chosen before the QApplication exists,
// because test discovery runs the binary without the test environment.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/DialogIds.h"
#include "platform/Services.h"

int main(int argc, char** argv)
{
    // What the wizard keeps between runs (its window size) goes to a folder of this run, never
    // to the user's own settings; programs the tests start inherit it.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Tests read the English texts whatever the machine's locale.
    Services::SelectStringVariant(1033);
    // A control looked up in a dialog that has no such id fails the test loudly.
    SetStrictDlgItemLookups(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
