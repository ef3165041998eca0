#include "hostile/Sprayer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <span>
#include <sys/socket.h>
#include <unistd.h>

#include "finish/FinishFixture.h"
#include "protocol/Messages.h"
#include "protocol/ServerSettings.h"

namespace {

constexpr std::size_t kLargest = 1500;

// The valid answer whose prefixes are sprayed, and the largest datagram the wizard's wait for
// that answer takes.
std::vector<std::uint8_t> ValidAnswer(Sprayer::Phase phase, std::size_t& limit)
{
    switch (phase) {
    case Sprayer::Phase::Discovery: {
        limit = kDiscoveryReplySize;
        const auto reply = BuildDiscoveryReply(77, "sprayed", "a sprayed reply", "SetupVersion-1");
        return {reply->begin(), reply->end()};
    }
    case Sprayer::Phase::Login: {
        limit = kSettingsReplySize;
        ServerSettings record{};
        StoreText(record.hostName, "sprayed");
        const auto bytes = record.Bytes();
        return {bytes.begin(), bytes.end()};
    }
    case Sprayer::Phase::Ack: {
        limit = kAckReplyMaxSize;
        const std::string ack = BuildAckOk(1);
        return {ack.begin(), ack.end()}; // the text only: with its NUL it would be valid
    }
    case Sprayer::Phase::Result:
        limit = kResultReplySize;
        const std::string result = BuildResultText(0);
        return {result.begin(), result.end()};
    }
    return {};
}

} // namespace

Sprayer::Sprayer(const std::string& address, Phase phase) : m_phase(phase)
{
    std::size_t limit = 0;
    const std::vector<std::uint8_t> valid = ValidAnswer(phase, limit);
    std::vector<std::vector<std::uint8_t>> taken;
    std::vector<std::vector<std::uint8_t>> dropped;
    std::mt19937 random(20261218);
    for (std::size_t size = 0; size <= kLargest; ++size) {
        // A record of exactly its size is a record: random bytes of that size would be taken.
        if (phase == Phase::Login && size == kSettingsReplySize)
            continue;
        std::vector<std::uint8_t> bytes(size);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        (size <= limit ? taken : dropped).push_back(std::move(bytes));
    }
    for (std::size_t size = 0; size < valid.size(); ++size)
        taken.emplace_back(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));

    if (phase == Phase::Discovery || phase == Phase::Result) {
        std::vector<std::vector<std::uint8_t>> all = std::move(dropped);
        all.insert(all.end(), taken.begin(), taken.end());
        m_groups.push_back(std::move(all));
    } else {
        m_groups.resize(taken.size());
        for (std::size_t i = 0; i < dropped.size(); ++i)
            m_groups[i % m_groups.size()].push_back(std::move(dropped[i]));
        for (std::size_t i = 0; i < taken.size(); ++i)
            m_groups[i].push_back(std::move(taken[i])); // last: the one the wait takes
    }

    OpenPeerSockets(address, m_listen, m_send);
    if (Listening())
        m_thread = std::thread([this] { Run(); });
}

Sprayer::~Sprayer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listen >= 0)
        close(m_listen);
    if (m_send >= 0)
        close(m_send);
}

std::size_t Sprayer::Sent()
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

std::vector<std::vector<std::uint8_t>> Sprayer::All() const
{
    std::vector<std::vector<std::uint8_t>> all;
    for (const auto& group : m_groups)
        all.insert(all.end(), group.begin(), group.end());
    return all;
}

bool Sprayer::Matches(const std::uint8_t* data, std::size_t size) const
{
    const std::span<const std::uint8_t> datagram(data, size);
    switch (m_phase) {
    case Phase::Discovery:
        return IsDiscoveryRequest(datagram);
    case Phase::Login:
        return size == kLoginBlockSize && ReadLoginBlock(datagram).has_value();
    case Phase::Ack: {
        const auto chunk = ReadPackageChunk(datagram);
        return chunk && chunk->sequence;
    }
    case Phase::Result:
        return size == kServerSettingsSize;
    }
    return false;
}

void Sprayer::Run()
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
        if (n < 0 || !Matches(buffer.data(), static_cast<std::size_t>(n)) ||
            m_next >= m_groups.size())
            continue;
        sender.sin_port = htons(7789);
        for (const auto& datagram : m_groups[m_next]) {
            sendto(m_send, datagram.data(), datagram.size(), 0,
                   reinterpret_cast<sockaddr*>(&sender), sizeof sender);
            std::lock_guard lock(m_mutex);
            ++m_sent;
        }
        ++m_next;
    }
}
