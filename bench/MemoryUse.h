// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The memory this process uses now: the bytes of the C library's heap in use (what the
// program holds, whatever the allocator keeps back) and the resident set (what the system
// gives it, freed memory the allocator has kept included).

struct MemoryUse {
    double heapMiB = 0;
    double residentMiB = 0;

    static MemoryUse Now();
    MemoryUse operator-(const MemoryUse& earlier) const
    {
        return {heapMiB - earlier.heapMiB, residentMiB - earlier.residentMiB};
    }
};
