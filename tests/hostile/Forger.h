#pragma once

// A hostile host on the test's loopback: it hears every broadcast request (port 7788 shared
// with the emulator) and answers each at once from its own address with a forged reply that
// would be accepted if the wizard took answers from anybody: a discovery reply naming an
// existing serverId, a settings record that accepts any login, "RSOK" for every chunk and a
// successful result for every settings record.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class Forger {
public:
    Forger(const std::string& address, std::int32_t claimedServerId, int discoveryDelayMs);
    ~Forger(); // stops the thread
    Forger(const Forger&) = delete;
    Forger& operator=(const Forger&) = delete;

    bool Listening() const { return m_listen >= 0 && m_send >= 0; }
    // Forged answers sent so far, by kind ("discovery", "login", "ack", "result").
    std::map<std::string, int> Sent();

private:
    void Run();
    void Answer(const std::uint8_t* data, std::size_t size, const void* to);

    std::int32_t m_claimedServerId;
    int m_discoveryDelayMs;
    int m_listen = -1;
    int m_send = -1;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::map<std::string, int> m_sent;
    std::thread m_thread;
};
