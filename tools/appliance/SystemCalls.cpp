// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string ErrnoText()
{
    return std::strerror(errno);
}

void Warn(const std::string& text)
{
    std::fprintf(stderr, "kx20-appliance: warning: %s\n", text.c_str());
}
