// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The wizard's own options, read with QCommandLineParser. Every word that contains "service"
// (any letter case, also behind dashes or a slash) is the mode word and never an option; words
// that are neither options nor the mode word are left alone.

#include <QString>
#include <QStringList>

struct CommandLineOptions {
    bool help = false;
    bool version = false;
    int langId = 0;         // --lang ID: a string table variant; 0 = from the locale
    QStringList broadcast;  // --broadcast ADDR, repeatable
    QStringList interfaces; // --interface NAME, repeatable
    QString settings;       // --settings FILE: a settings profile that fills the pages
    QString error;          // an unknown or malformed option, for the user
};

// `arguments` includes the program as its first element.
CommandLineOptions ParseCommandLine(const QStringList& arguments);
// The command line that the mode is read from: the arguments without the values of
// --settings and --interface, a file or interface name that may hold any word.
QString ModeCommandLine(const QStringList& arguments);
QString UsageText();
