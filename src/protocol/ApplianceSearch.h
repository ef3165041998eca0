// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One search for appliances: the discovery request, sent once out of every interface the
// transport was given, and every reply until the network goes quiet. Used by the server list
// page and by kx20ctl alike, so both find the same appliances and tell them apart the same way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/Messages.h"

class CComm;

// An appliance as its first discovery reply described it.
struct FoundAppliance {
    std::int32_t serverId = 0;
    // Further replies with the same serverId on the interface of the first one: the count of
    // answers to one request, which the select request carries as its tag.
    std::int32_t replyCount = 0;
    bool newServer = false;      // listed as "New Server": its host name is empty
    int version = 0;             // protocol version, 0 when it sent none
    std::string hostName;        // record bytes, up to the NUL
    std::string description;     // record bytes, up to the NUL
    std::string versionText;     // as sent, at most kVersionTextMaxChars
    in_addr_t sender = 0;        // source address of the first reply (network order)
    unsigned interfaceIndex = 0; // where the first reply came in; 0 when the system did not say
};

class ApplianceSearch {
public:
    // A search ends 5000 ms after the last reply, and at the latest after 60 s or 10000
    // replies: a sender that never goes quiet cannot keep it going.
    static constexpr int kQuietMs = 5000;
    static constexpr int kLimitMs = 60000;
    static constexpr int kMaxReplies = 10000;

    // Broadcasts the request and reads the replies into Found(), which starts empty: each
    // appliance once, in order of first answer. `caughtUp`, when given, is called whenever
    // every reply that has arrived is taken: the time to show the appliances found since, as a
    // burst of answers is read whole first. A wait hook of the transport that ends the
    // exchange ends the search early. The exchange is ended on return.
    void Run(CComm& comm, const std::function<void()>& caughtUp = {});

    const std::vector<FoundAppliance>& Found() const { return m_found; }
    // Answers the system dropped during the last search that ran to its end (the reply
    // socket's buffer was full): some appliances may be missing. 0 when it says none.
    std::uint32_t Dropped() const { return m_dropped; }
    // Forgets the appliances found.
    void Clear();
    // Lists `appliance` after the ones found; its index in Found().
    std::size_t Add(FoundAppliance appliance);

private:
    // Lists or counts the reply just received.
    void Take(const CComm& comm);

    std::vector<FoundAppliance> m_found;
    // The index in m_found of each serverId: ten thousand answers are told apart at once.
    std::unordered_map<std::int32_t, std::size_t> m_byId;
    std::uint32_t m_dropped = 0;
    std::array<std::uint8_t, kDiscoveryReplySize + 1> m_reply{};
};
