// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line of kx20-appliance.

#include <optional>
#include <string>
#include <vector>

#include "Server.h"

struct Options {
    std::string configPath;
    ServerOptions server;
    std::optional<std::string> stateDir; // none: a fresh temporary folder, removed at exit
    std::optional<std::string> tracePath;
    bool strict = false;
    std::optional<int> exitAfterSeconds;
    bool help = false;
    bool version = false;
};

// Parses the arguments after the program name; on a mistake returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;
