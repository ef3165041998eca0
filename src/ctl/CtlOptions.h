// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// kx20ctl's command line: a command, its arguments and options, in any order ("--name VALUE"
// or "--name=VALUE"; "--" ends the options).

#include <optional>
#include <string>
#include <vector>

enum class CtlCommand { None, List, Show, Setup, Service };

struct CtlOptions {
    CtlCommand command = CtlCommand::None;
    std::string appliance;               // show, setup, service: APPLIANCE
    std::string operation;               // service: disk, backup, restore, firmware or reset
    bool json = false;                   // --json
    std::string settingsFile;            // --settings FILE
    std::vector<std::string> sets;       // --set FIELD=VALUE, in order
    std::string packageFile;             // --package FILE
    bool dryRun = false;                 // --dry-run
    bool eachNew = false;                // --each-new
    bool yes = false;                    // --yes
    std::optional<std::string> user;     // --user NAME
    std::string passwordFile;            // --password-file FILE
    bool passwordStdin = false;          // --password-stdin
    std::string passwordEnv;             // --password-env NAME
    std::vector<std::string> broadcast;  // --broadcast ADDR, repeatable
    std::vector<std::string> interfaces; // --interface NAME, repeatable
    std::string lang;                    // --lang ID; empty: the locale's variant
    std::optional<double> timeout;       // --timeout SECONDS: the bound of the whole command
    bool help = false;
    bool version = false;
    std::string error; // for the user; empty when the command line is usable
};

// `args` without the program name.
CtlOptions ParseCtlOptions(const std::vector<std::string>& args);

// The language variant of the texts: --lang's, else the one the locale chooses (LC_ALL,
// LC_MESSAGES, LANG), as for the wizard.
int CtlVariant(const CtlOptions& options);

std::string CtlUsageText();

// The longest --timeout taken, in seconds (about 115 days).
inline constexpr double kMaxTimeoutSeconds = 1e7;

// The operation code of a service word ("disk" 1 ... "reset" 5), or 0 for none.
int ServiceOperation(const std::string& word);
// The service item the wizard's selection page gives an operation (disk 0 ... reset 4).
int ServiceItemOf(int operation);
