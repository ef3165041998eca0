// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Settings profile files on disk. A profile that holds a password is readable and writable by
// its owner only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The largest file read as a profile or a password file.
inline constexpr std::size_t kMaxProfileBytes = 1 << 20;

// The whole text of `path`, a regular file of at most kMaxProfileBytes; nothing, and `error`
// naming the file and the cause, when it cannot be read. A pipe, a device or a folder is
// refused without reading from it, so none can hold the caller. `kind` names what the file
// should be in the messages ("a settings profile", "a password file").
std::optional<std::string> ReadProfileFile(const std::string& path, std::string& error,
                                           const char* kind = "a settings profile");

// Writes `text` to `path` whole or not at all: into a new file beside it, synced, renamed over
// it, and the folder synced so that the new name outlasts a power cut. With `secret` the file
// gets mode 0600, also when it replaces a file others could read; otherwise the mode of any
// new file (0666 less the umask). False, with `error` naming the file and the cause, when it
// cannot be written; an existing file is then left as it was, unless only the folder's sync
// failed after the rename.
bool WriteProfileFile(const std::string& path, std::string_view text, bool secret,
                      std::string& error);
