// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Settings profile files on disk. A profile that holds a password is readable and writable by
// its owner only.

#include <optional>
#include <string>
#include <string_view>

// The whole text of `path` (at most 1 MiB); nothing, and `error` naming the file and the
// cause, when it cannot be read.
std::optional<std::string> ReadProfileFile(const std::string& path, std::string& error);

// Writes `text` to `path` whole or not at all: into a new file beside it, then renamed over
// it. With `secret` the file gets mode 0600, also when it replaces a file others could read;
// otherwise the mode of any new file (0666 less the umask). False, with `error` naming the file
// and the cause, when it cannot be written; an existing file is then left as it was.
bool WriteProfileFile(const std::string& path, std::string_view text, bool secret,
                      std::string& error);
