#pragma once

// The wizard's own options. Every other word of the command line is left alone:
// the mode word may stand anywhere, also behind a dash or a slash.

#include <QString>
#include <QStringList>
#include <optional>

struct CommandLineOptions {
    bool help = false;
    bool version = false;
    int langId = 0;        // --lang ID: a string table variant; 0 = from the locale
    QStringList broadcast; // --broadcast ADDR, repeatable
    QString error;         // a malformed option, for the user
};

CommandLineOptions ParseCommandLine(const QStringList& arguments);
QString UsageText();
