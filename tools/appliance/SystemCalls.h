// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The few helpers over POSIX calls that the state folder's classes share.

#include <cstddef>
#include <string>

// Writes all `size` bytes, resuming after a short write or a signal; false with errno set.
bool WriteAll(int fd, const void* data, std::size_t size);
// The text of errno.
std::string ErrnoText();
// "kx20-appliance: warning: <text>" on stderr.
void Warn(const std::string& text);
