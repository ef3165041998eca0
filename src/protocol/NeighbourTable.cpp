// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/NeighbourTable.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "protocol/NetInterfaces.h"

namespace {

// Extracts one hardware address from the kernel's text table, which is read whole and then parsed
// row by row. The parser takes the table as plain text, so it works without the file.
constexpr unsigned kCompleteFlag = 0x2; // ATF_COM: the entry is resolved

std::string ReadAll(const char* path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::string HardwareAddressIn(std::string_view table, in_addr_t address, std::string_view device)
{
    const std::string wanted = DottedAddress(address);
    std::istringstream lines{std::string(table)};
    std::string line;
    std::getline(lines, line); // the heading
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string ip, type, flags, hardware, mask, dev;
        // A row with fewer than six columns, such as a blank line, is passed over.
        if (!(fields >> ip >> type >> flags >> hardware >> mask >> dev))
            continue;
        if (ip != wanted || dev != device)
            continue;
        unsigned long bits = 0;
        try {
            bits = std::stoul(flags, nullptr, 16);
        } catch (...) {
            continue;
        }
        // Flags "0x2" or "0x6" pass, "0x0" does not; a failing row leaves the search running.
        if ((bits & kCompleteFlag) != 0 && hardware != "00:00:00:00:00:00")
            return hardware;
    }
    return {};
}

std::string HardwareAddress(in_addr_t address, const std::string& device)
{
    // The thread's own view: a test may have moved this thread into another namespace.
    std::string table = ReadAll("/proc/thread-self/net/arp");
    // An unopenable file also reads as empty, so the process-wide path is tried then.
    if (table.empty())
        table = ReadAll("/proc/net/arp");
    return HardwareAddressIn(table, address, device);
}
