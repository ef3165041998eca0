// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryUse.h"

#include <fstream>
#include <malloc.h>
#include <string>

MemoryUse MemoryUse::Now()
{
    MemoryUse use;
    // In-use bytes of the arenas and of the blocks mapped on their own.
    const struct mallinfo2 info = mallinfo2();
    use.heapMiB = static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            use.residentMiB = std::stod(line.substr(6)) / 1024.0;
    }
    return use;
}
