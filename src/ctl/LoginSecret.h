// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The login block kx20ctl sends: the user name from --user and the password from a file,
// standard input or an environment variable, never from the command line. Neither the
// password nor any part of it appears in a message.

#include <optional>
#include <string>

#include "ctl/CtlOptions.h"
#include "protocol/LoginBlock.h"

// The login block for `options`, texts in `codePage`; empty texts without --user. Nothing,
// and `error` for the user, when the password cannot be read or a text does not fit.
std::optional<LoginBlock> ReadLogin(const CtlOptions& options, const char* codePage,
                                    std::string& error);

// The first line of `text` without its line break ("\n" or "\r\n").
std::string FirstLine(const std::string& text);
