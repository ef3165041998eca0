// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the wizard reads from the network: discovery replies, settings replies,
// acknowledgements and result texts, from arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/Messages.h"
#include "protocol/ServerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The receive buffer holds one byte more than a reply, as the transport's waits give it.
    std::vector<std::uint8_t> buffer(data, data + size);
    buffer.push_back(0);
    const std::span<const std::uint8_t> received(data, size);

    const DiscoveryReply reply = ReadDiscoveryReply(buffer, size);
    (void)reply;
    (void)VersionFromText(ReplyText(received));
    (void)ReadLoginResult(received);
    ServerSettings record{};
    (void)record.Receive(received);

    const std::string_view text = ReplyText(buffer);
    for (std::int32_t sequence : {0, 1, 2, -1})
        (void)AcknowledgesChunk(text, sequence);
    (void)HasResultMarker(text);
    (void)ReadResultCode(text);
    (void)ScanDecimal(text);
    return 0;
}
