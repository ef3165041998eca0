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
    // appliance once, in order of first answer. `listed` is called with the index of each
    // appliance new to the list as it comes. A wait hook of the transport that ends the
    // exchange ends the search early. The exchange is ended on return.
    void Run(CComm& comm, const std::function<void(std::size_t index)>& listed);

    const std::vector<FoundAppliance>& Found() const { return m_found; }
    // Forgets the appliances found.
    void Clear() { m_found.clear(); }
    // Lists `appliance` after the ones found; its index in Found().
    std::size_t Add(FoundAppliance appliance);

private:
    // Lists or counts the reply just received.
    void Take(const CComm& comm, const std::function<void(std::size_t index)>& listed);

    std::vector<FoundAppliance> m_found;
    std::array<std::uint8_t, kDiscoveryReplySize + 1> m_reply{};
};
