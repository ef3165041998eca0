// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A host that answers one kind of request with bad datagrams from the appliance's own address,
// so that they pass the wizard's sender check: every size from 0 to 1500 bytes of random
// content, and every prefix shorter than the valid answer. Sizes the wizard's buffer for that
// answer cannot take are spread over the answers; each answer carries one datagram the wait
// takes (for a discovery or a result, all of them go out at once; every discovery gets them).

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "finish/FinishFixture.h"

class Sprayer : public AppliancePeer {
public:
    enum class Phase { Discovery, Login, Ack, Result };

    Sprayer(const std::string& address, Phase phase);
    ~Sprayer() override;
    // Answers the burst needs: the requests it takes until every datagram went out.
    std::size_t Answers() const { return m_groups.size(); }
    std::size_t Sent();
    // Sent() once the whole burst went out, or after `timeoutMs`: the wizard may take an answer
    // while this host still sends the rest of its group.
    std::size_t SentOnceDone(int timeoutMs = 2000);
    // Every datagram of the burst, in the order sent.
    std::vector<std::vector<std::uint8_t>> All() const;

private:
    void OnDatagram(const std::uint8_t* data, std::size_t size, const sockaddr_in& to) override;
    bool Matches(const std::uint8_t* data, std::size_t size) const;

    Phase m_phase;
    std::vector<std::vector<std::vector<std::uint8_t>>> m_groups;
    std::mutex m_mutex;
    std::size_t m_next = 0;
    std::size_t m_sent = 0;
};
