// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/ApplianceSearch.h"

#include <algorithm>
#include <chrono>
#include <span>

#include "protocol/CComm.h"
#include "protocol/TimeScale.h"

void ApplianceSearch::Run(CComm& comm, const std::function<void()>& caughtUp)
{
    using Clock = std::chrono::steady_clock;
    Clear();
    m_dropped = 0;
    const auto request = BuildDiscoveryRequest();
    comm.Broadcast(request.data(), request.size());
    const auto limit = Clock::now() + std::chrono::milliseconds(ScaledTimeoutMs(kLimitMs));
    for (int received = 0; received < kMaxReplies; ++received) {
        const auto quiet = Clock::now() + std::chrono::milliseconds(ScaledTimeoutMs(kQuietMs));
        if (comm.WaitReplyUntil(m_reply.data(), kDiscoveryReplySize, std::min(quiet, limit)) != 0)
            break;
        Take(comm);
        if (caughtUp && !comm.ReadAhead())
            caughtUp();
    }
    // Read before the socket goes: it counts what it dropped.
    m_dropped = comm.Dropped().value_or(0);
    comm.EndExchange();
}

void ApplianceSearch::Take(const CComm& comm)
{
    const auto length = static_cast<std::size_t>(comm.LastReplyLength());
    if (length < kDiscoveryReplyMinSize)
        return; // too short to carry a serverId: no appliance
    // Bytes past the datagram's length read as zero, never as an earlier reply's.
    const std::span<const std::uint8_t> bytes(m_reply.data(), kDiscoveryReplySize);
    const DiscoveryReply r = ReadDiscoveryReply(bytes, length);
    const unsigned via = comm.LastInterface();
    if (const auto seen = m_byId.find(r.serverId); seen != m_byId.end()) {
        FoundAppliance& known = m_found[seen->second];
        // An appliance that two interfaces of this computer reach hears the request on each
        // and answers each: its count is the one of the interface of its first reply, which
        // is the count of answers to one request.
        if (known.interfaceIndex == via)
            ++known.replyCount;
        return;
    }
    FoundAppliance found;
    found.serverId = r.serverId;
    found.newServer = r.newServer;
    found.version = r.version;
    found.hostName = r.hostName;
    found.description = r.description;
    found.versionText = r.versionText;
    found.sender = comm.LastSender().sin_addr.s_addr;
    found.interfaceIndex = via;
    Add(std::move(found));
}

void ApplianceSearch::Clear()
{
    m_found.clear();
    m_byId.clear();
}

std::size_t ApplianceSearch::Add(FoundAppliance appliance)
{
    // The first of a serverId is the one later replies count for.
    m_byId.try_emplace(appliance.serverId, m_found.size());
    m_found.push_back(std::move(appliance));
    return m_found.size() - 1;
}
