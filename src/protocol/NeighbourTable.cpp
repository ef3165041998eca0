// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/NeighbourTable.h"

#include <arpa/inet.h>
#include <fstream>
#include <iterator>
#include <sstream>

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

NeighbourTable NeighbourTable::Read()
{
    // The thread's own view: a test may have moved this thread into another namespace.
    std::string table = ReadAll("/proc/thread-self/net/arp");
    if (table.empty())
        table = ReadAll("/proc/net/arp");
    return NeighbourTable(table);
}

NeighbourTable::NeighbourTable(std::string_view table)
{
    std::istringstream lines{std::string(table)};
    std::string line;
    std::getline(lines, line); // the heading
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string ip, type, flags, hardware, mask, dev;
        if (!(fields >> ip >> type >> flags >> hardware >> mask >> dev))
            continue;
        in_addr address{};
        if (inet_pton(AF_INET, ip.c_str(), &address) != 1)
            continue;
        unsigned long bits = 0;
        try {
            bits = std::stoul(flags, nullptr, 16);
        } catch (...) {
            continue;
        }
        if ((bits & kCompleteFlag) != 0 && hardware != "00:00:00:00:00:00")
            m_entries.try_emplace({address.s_addr, dev}, hardware);
    }
}

std::string NeighbourTable::HardwareAddress(in_addr_t address, std::string_view device) const
{
    const auto found = m_entries.find(std::pair<in_addr_t, std::string>(address, device));
    return found != m_entries.end() ? found->second : std::string();
}
