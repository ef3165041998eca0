#include "hostile/Forger.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <span>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "finish/FinishFixture.h"
#include "protocol/Messages.h"
#include "protocol/ServerSettings.h"

Forger::Forger(const std::string& address, std::int32_t claimedServerId, int discoveryDelayMs)
    : m_claimedServerId(claimedServerId), m_discoveryDelayMs(discoveryDelayMs)
{
    OpenPeerSockets(address, m_listen, m_send);
    if (Listening())
        m_thread = std::thread([this] { Run(); });
}

Forger::~Forger()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listen >= 0)
        close(m_listen);
    if (m_send >= 0)
        close(m_send);
}

std::map<std::string, int> Forger::Sent()
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

void Forger::Run()
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(120); // no test runs this long
    std::vector<std::uint8_t> buffer(65536);
    while (!m_stop && steady_clock::now() < deadline) {
        pollfd p{m_listen, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        const ssize_t n = recvfrom(m_listen, buffer.data(), buffer.size(), 0,
                                   reinterpret_cast<sockaddr*>(&sender), &length);
        if (n < 0)
            continue;
        sender.sin_port = htons(7789);
        Answer(buffer.data(), static_cast<std::size_t>(n), &sender);
    }
}

void Forger::Answer(const std::uint8_t* data, std::size_t size, const void* to)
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
        ServerSettings record{};
        StoreText(record.hostName, "forged");
        StoreText(record.localIp, "127.0.0.9");
        record.language = 0; // the login result: accepted
        const auto bytes = record.Bytes();
        reply.assign(bytes.begin(), bytes.end());
        kind = "login";
    } else if (const auto chunk = ReadPackageChunk(datagram); chunk && chunk->sequence) {
        const std::string ack = BuildAckOk(*chunk->sequence);
        reply.assign(ack.begin(), ack.end());
        reply.push_back(0);
        kind = "ack";
    } else if (size == kServerSettingsSize) {
        const std::string result = BuildResultText(0);
        reply.assign(result.begin(), result.end());
        reply.push_back(0);
        kind = "result";
    }
    if (kind.empty())
        return;
    sendto(m_send, reply.data(), reply.size(), 0, static_cast<const sockaddr*>(to),
           sizeof(sockaddr_in));
    std::lock_guard lock(m_mutex);
    ++m_sent[kind];
}
