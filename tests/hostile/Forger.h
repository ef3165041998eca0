// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A hostile host on the test's loopback: it hears every broadcast request (port 7788 shared
// with the emulator) and answers each at once from its own address with a forged reply that
// would be accepted if the wizard took answers from anybody: a discovery reply naming an
// existing serverId, a settings record that accepts any login, "RSOK" for every chunk and a
// successful result for every settings record.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "finish/FinishFixture.h"

class Forger : public AppliancePeer {
public:
    Forger(const std::string& address, std::int32_t claimedServerId, int discoveryDelayMs);
    ~Forger() override;
    // Forged answers sent so far, by kind ("discovery", "login", "ack", "result").
    std::map<std::string, int> Sent();

private:
    void OnDatagram(const std::uint8_t* data, std::size_t size, const sockaddr_in& to) override;

    std::int32_t m_claimedServerId;
    int m_discoveryDelayMs;
    std::mutex m_mutex;
    std::map<std::string, int> m_sent;
};
