// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostile/Sprayer.h"

#include <chrono>
#include <random>
#include <span>
#include <thread>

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

Sprayer::Sprayer(const std::string& address, Phase phase) : AppliancePeer(address), m_phase(phase)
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
        // The two kinds evenly mixed: when the burst overflows the wizard's socket (a slow
        // reader under load), what arrives still holds both.
        std::vector<std::vector<std::uint8_t>> all;
        std::size_t t = 0;
        std::size_t d = 0;
        while (t < taken.size() || d < dropped.size()) {
            const bool takenNext =
                d == dropped.size() || (t < taken.size() && t * dropped.size() <= d * taken.size());
            all.push_back(std::move(takenNext ? taken[t++] : dropped[d++]));
        }
        m_groups.push_back(std::move(all));
    } else {
        m_groups.resize(taken.size());
        for (std::size_t i = 0; i < dropped.size(); ++i)
            m_groups[i % m_groups.size()].push_back(std::move(dropped[i]));
        for (std::size_t i = 0; i < taken.size(); ++i)
            m_groups[i].push_back(std::move(taken[i])); // last: the one the wait takes
    }

    Start();
}

Sprayer::~Sprayer()
{
    Stop();
}

std::size_t Sprayer::Sent()
{
    std::lock_guard lock(m_mutex);
    return m_sent;
}

std::size_t Sprayer::SentOnceDone(int timeoutMs)
{
    const std::size_t all = All().size();
    for (int waited = 0; Sent() < all && waited < timeoutMs; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Sent();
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

void Sprayer::OnDatagram(const std::uint8_t* data, std::size_t size, const sockaddr_in& to)
{
    // Every discovery gets the whole burst again; the other answers each go out once.
    const std::size_t group = m_phase == Phase::Discovery ? 0 : m_next;
    if (!Matches(data, size) || group >= m_groups.size())
        return;
    for (const auto& datagram : m_groups[group]) {
        Send(datagram.data(), datagram.size(), to);
        std::lock_guard lock(m_mutex);
        ++m_sent;
    }
    ++m_next;
}
