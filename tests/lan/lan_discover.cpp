// SPDX-License-Identifier: GPL-3.0-or-later
// Test program for the simulated LAN: the wizard's discovery exchange through the real
// transport, run inside the PC's namespace. It broadcasts the discovery request to
// 255.255.255.255 (only inside a namespace made by `ip netns`) and prints one line per reply:
// "reply <serverId> <hostName> from <address>", until --wait-ms pass without one (at most
// --max replies, 200 unless given), then "done <count>".
#include <arpa/inet.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "NamedNamespace.h"
#include "protocol/CComm.h"
#include "protocol/Messages.h"

int main(int argc, char** argv)
{
    int waitMs = 2000;
    int max = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--wait-ms") == 0)
            waitMs = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--max") == 0)
            max = std::atoi(argv[i + 1]);
    }
    if (!InNamedNamespace()) {
        std::fprintf(stderr, "lan_discover: runs only inside a namespace of the simulated LAN\n");
        return 2;
    }
    CComm comm;
    comm.SetFailureReporter(
        [](const TransportFailure& failure) { std::fprintf(stderr, "%s\n", failure.text); });
    comm.Open();
    const auto request = BuildDiscoveryRequest();
    comm.Broadcast(request.data(), request.size());
    std::array<std::uint8_t, kDiscoveryReplySize + 1> buffer{};
    int count = 0;
    while (count < max && comm.WaitReply(buffer.data(), kDiscoveryReplySize, waitMs) == 0) {
        const DiscoveryReply reply =
            ReadDiscoveryReply(buffer, static_cast<std::size_t>(comm.LastReplyLength()));
        char from[INET_ADDRSTRLEN] = {};
        const sockaddr_in sender = comm.LastSender();
        inet_ntop(AF_INET, &sender.sin_addr, from, sizeof from);
        std::printf("reply %d %s from %s\n", reply.serverId,
                    reply.newServer ? "(new)" : reply.hostName.c_str(), from);
        ++count;
    }
    comm.EndExchange();
    comm.Close();
    std::printf("done %d\n", count);
    return 0;
}
