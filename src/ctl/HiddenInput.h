// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A password typed on the terminal: asked for on standard error and read from standard input
// with the terminal's echo off.

#include <optional>
#include <string>

// Shows `prompt` on standard error and reads one line of standard input, a terminal, without
// echoing it; the line break the user typed is shown afterwards. The terminal is restored on
// every way out: after the line, at the end of input, and on SIGINT, SIGTERM, SIGHUP or SIGQUIT,
// which then end the program as they would have. Nothing when standard input cannot be read.
std::optional<std::string> ReadHiddenLine(const char* prompt);
