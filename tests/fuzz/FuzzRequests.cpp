// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the emulated appliance reads from the network: requests, login blocks,
// command headers and package chunks, from arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> datagram(data, size);
    (void)IsDiscoveryRequest(datagram);
    (void)ReadSelectRequest(datagram);
    if (const auto login = ReadLoginBlock(datagram))
        (void)BuildLoginBytes(*login);
    (void)ReadCommandHeader(datagram);
    if (const auto chunk = ReadPackageChunk(datagram))
        (void)ChunkChecksum(chunk->payload);
    return 0;
}
