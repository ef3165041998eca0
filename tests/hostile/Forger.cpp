// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostile/Forger.h"

#include <chrono>
#include <span>
#include <thread>
#include <vector>

#include "protocol/Messages.h"
#include "protocol/ServerSettings.h"

Forger::Forger(const std::string& address, std::int32_t claimedServerId, int discoveryDelayMs)
    : AppliancePeer(address), m_claimedServerId(claimedServerId),
      m_discoveryDelayMs(discoveryDelayMs)
{
    // Comes last, when the id and delay that OnDatagram reads are already set.
    Start();
}

Forger::~Forger()
{
    // Stopped here rather than left to the base: by the time its destructor runs, m_mutex and
    // m_sent are gone.
    Stop();
}

std::map<std::string, int> Forger::Sent()
{
    // The map is copied under the lock, so the caller can read its copy while OnDatagram goes on
    // counting.
    std::lock_guard lock(m_mutex);
    return m_sent;
}

void Forger::OnDatagram(const std::uint8_t* data, std::size_t size, const sockaddr_in& to)
{
    const std::span<const std::uint8_t> datagram(data, size);
    std::string kind;
    std::vector<std::uint8_t> reply;
    if (IsDiscoveryRequest(datagram)) {
        // Late enough for the real appliance to be listed first.
        std::this_thread::sleep_for(std::chrono::milliseconds(m_discoveryDelayMs));
        const auto forged =
            BuildDiscoveryReply(m_claimedServerId, "forged", "a forged reply", "SetupVersion-1");
        if (forged)
            reply.assign(forged->begin(), forged->end());
        kind = "discovery";
    } else if (size == kLoginBlockSize && ReadLoginBlock(datagram)) {
        // All fields not set below stay zero.
        ServerSettings record{};
        StoreText(record.hostName, "forged");
        StoreText(record.localIp, "127.0.0.9");
        record.language = 0; // the login result: accepted
        const auto bytes = record.Bytes();
        reply.assign(bytes.begin(), bytes.end());
        kind = "login";
    } else if (const auto chunk = ReadPackageChunk(datagram); chunk && chunk->sequence) {
        // Acknowledges the sequence the chunk itself carries, so a chunk sent twice is answered
        // and counted twice.
        const std::string ack = BuildAckOk(*chunk->sequence);
        reply.assign(ack.begin(), ack.end());
        // The NUL belongs to the answer: the text alone is not a valid acknowledgement.
        reply.push_back(0);
        kind = "ack";
    } else if (size == kServerSettingsSize) {
        const std::string result = BuildResultText(0);
        reply.assign(result.begin(), result.end());
        reply.push_back(0);
        kind = "result";
    }
    // A datagram that matched no request, such as a chunk without a sequence, is neither answered
    // nor counted.
    if (kind.empty())
        return;
    // Sent before the lock is taken, so Sent() never waits for the network; its count may briefly
    // trail the replies.
    Send(reply.data(), reply.size(), to);
    std::lock_guard lock(m_mutex);
    ++m_sent[kind];
}
