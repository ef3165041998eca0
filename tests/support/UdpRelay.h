// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A relay for tests, between the wizard and an emulated appliance in the test's own network
// namespace, that makes the network misbehave in user space (the kernel here has no netem).
// It takes the wizard's requests on port 7788 (broadcasts included) and passes them on to the
// emulator at 127.0.0.1 on another port, from a socket whose port the emulator answers to;
// each answer goes back to the wizard's address at port 7789 from the address it came from,
// so the wizard sees the appliance itself. On the way, each direction can duplicate, hold
// back, delay and drop datagrams. Plain C++ and POSIX; one thread of its own.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

struct RelayFaults {
    int copies = 1;      // each datagram goes out this many times, back to back
    int holdOneIn = 0;   // a datagram waits, at random one in N, until the next has passed ...
    int holdMaxMs = 3;   // ... or this long, when no other one comes (0: none held)
    int delayMs = 0;     // every datagram is this late (their order stays)
    int dropPercent = 0; // each copy is lost with this chance
    // Datagrams of this length (0: none) go out once more, late: just before the
    // `lateCopyAfter`-th datagram of the same direction that comes after them (never, when
    // fewer come).
    std::size_t lateCopySize = 0;
    int lateCopyAfter = 0;
};

struct RelayCounts {
    int received = 0;
    int sent = 0;
    int dropped = 0;
    int held = 0;                              // held back ...
    int overtaken = 0;                         // ... and gone out after one that came later
    int lateCopies = 0;                        // late copies that went out
    std::map<std::size_t, int> receivedBySize; // datagrams that reached the relay, by length
};

struct RelayPorts {
    std::uint16_t requests = 7788;   // where the wizard's requests arrive
    std::uint16_t answers = 7789;    // the wizard's reply port
    std::uint16_t appliance = 17788; // the emulator's --port
    std::uint16_t relay = 17789;     // the emulator's --reply-port: the relay's own port
};

class UdpRelay {
public:
    explicit UdpRelay(RelayPorts ports = {}, unsigned seed = 1);
    ~UdpRelay(); // stops the thread, closes every socket
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    // Opens the sockets and starts the thread; false with the reason when a socket fails.
    bool Start(std::string& error);
    void Stop();

    // From now on; a datagram already held or delayed keeps the fate it was given.
    void SetFaults(const RelayFaults& toAppliance, const RelayFaults& toWizard);
    RelayCounts ToAppliance() const;
    RelayCounts ToWizard() const;
    void ResetCounts();

private:
    using Clock = std::chrono::steady_clock;
    struct Datagram {
        std::vector<std::uint8_t> bytes;
        sockaddr_in from{}; // toward the wizard: the appliance address it is sent from
    };
    struct Direction {
        RelayFaults faults;
        RelayCounts counts;
        std::deque<std::pair<Clock::time_point, Datagram>> delayed; // in order of arrival
        bool holding = false;
        Datagram held;
        Clock::time_point heldUntil{};
        std::vector<std::pair<int, Datagram>> late; // late copies, by datagrams still to pass
    };

    void Run();
    void Take(int fd, bool toAppliance);
    void Arrive(Direction& d, Datagram datagram, bool toAppliance, Clock::time_point now);
    void Pass(Direction& d, const Datagram& datagram, bool toAppliance);
    // Counts a datagram that passed against the late copies, sending those that are due.
    void PassLateCopies(Direction& d, bool toAppliance);
    void Emit(Direction& d, const Datagram& datagram, bool toAppliance);
    void SendDue(Direction& d, bool toAppliance, Clock::time_point now);
    int WaitMs(Clock::time_point now) const;
    int SocketFrom(in_addr_t address);

    RelayPorts m_ports;
    int m_requests = -1;                // the wizard's requests come in here
    int m_relay = -1;                   // sends them on to the emulator, takes its answers
    int m_wake = -1;                    // an eventfd that ends the thread's wait
    std::map<in_addr_t, int> m_senders; // toward the wizard, one socket per appliance address
    in_addr_t m_wizard = 0;             // the address of the last request's sender
    mutable std::mutex m_mutex;         // the two directions
    Direction m_toAppliance;
    Direction m_toWizard;
    std::mt19937 m_random;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
