// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/SettingsExchange.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/CComm.h"
#include "protocol/Messages.h"

// Carries out the last step of applying settings: ResultPeers lists the addresses that may answer,
// SendSettingsMessage sends the header and the record, and WaitForResult polls the exchange left
// open until a code, a limit or a stop ends it.
std::vector<in_addr_t> ResultPeers(in_addr_t appliance, const ServerSettings& toSend)
{
    std::vector<in_addr_t> peers;
    if (appliance != 0)
        peers.push_back(appliance);
    if (toSend.operation == kOpSetup) {
        const std::string lan(FirstWord(FieldText(toSend.localIp)));
        in_addr address{};
        if (inet_pton(AF_INET, lan.c_str(), &address) == 1 && address.s_addr != 0)
            peers.push_back(address.s_addr);
    }
    return peers;
}

void SendSettingsMessage(CComm& comm, std::int32_t serverId, std::int32_t serverTag,
                         const ServerSettings& toSend)
{
    const auto header = BuildCommandHeader({SettingsWord(serverId), serverTag, 0});
    comm.Broadcast(header.data(), header.size());
    // Closes the header's exchange before the record opens the one on which the result is awaited.
    comm.EndExchange();
    const auto record = toSend.Bytes();
    comm.Broadcast(record.data(), record.size());
}

ResultOutcome WaitForResult(CComm& comm, std::int32_t operation, const ResultWaitHooks& hooks)
{
    const auto stopped = [&hooks] { return hooks.stopped && hooks.stopped(); };
    std::array<std::uint8_t, kResultReplySize + 1> reply{};
    for (int waits = 0;;) {
        // The size passed leaves out the array's last byte, so even a reply of full length is
        // followed by a zero.
        if (comm.WaitReply(reply.data(), static_cast<int>(kResultReplySize), kResultWaitMs) == 0) {
            // Bytes past this datagram never count as part of it.
            const auto length = static_cast<std::size_t>(comm.LastReplyLength());
            std::fill(reply.begin() + static_cast<std::ptrdiff_t>(length), reply.end(), 0);
        }
        // Asked before the reply is read, so a stop wins over a result that arrived in the same
        // wait.
        if (stopped())
            return {ResultEnd::Stopped, 0};
        const std::string_view text = ReplyText(reply);
        // A marker without a number is not the result: it counts as a wait.
        if (HasResultMarker(text)) {
            if (const std::optional<std::int32_t> code = ReadResultCode(text))
                return {ResultEnd::Code, *code};
        }
        ++waits;
        // The count is raised before this test, so a setup ends on its 161st fruitless wait. Stray
        // datagrams use up waits too, which can make the total time shorter.
        if ((operation == kOpSetup && waits > kSetupWaitLimit) ||
            (operation == kOpDiskService && waits > kDiskServiceWaitLimit))
            return {ResultEnd::NoResult, 0};
        if (hooks.waited)
            hooks.waited();
        // The waited hook may process events in which the user stops; asking again here avoids one
        // more full wait.
        if (stopped())
            return {ResultEnd::Stopped, 0};
    }
}
