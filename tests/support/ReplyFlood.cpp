// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ReplyFlood.h"

#include <arpa/inet.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "protocol/CComm.h"
#include "protocol/Messages.h"
#include "support/UdpCounters.h"

namespace {

sockaddr_in At(const char* address, std::uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = inet_addr(address);
    return a;
}

long DropsNow()
{
    const auto counters = UdpCounters::Now();
    return counters ? counters->dropped : 0;
}

} // namespace

ReplyFlood::ReplyFlood() : m_fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
{
    const sockaddr_in own = At("127.0.0.9", 0);
    bind(m_fd, reinterpret_cast<const sockaddr*>(&own), sizeof own);
    m_dropsBefore = DropsNow();
}

ReplyFlood::~ReplyFlood()
{
    close(m_fd);
}

int ReplyFlood::Answers(int count, std::int32_t firstId)
{
    const sockaddr_in to = At("127.0.0.1", CComm::kReplyPort);
    int sent = 0;
    for (int i = 0; i < count; ++i) {
        const std::string name = "flood-" + std::to_string(i);
        const auto reply =
            BuildDiscoveryReply(firstId + i, name, "one of a burst", "SetupVersion-1");
        if (reply &&
            sendto(m_fd, reply->data(), reply->size(), 0, reinterpret_cast<const sockaddr*>(&to),
                   sizeof to) == static_cast<ssize_t>(reply->size()))
            ++sent;
    }
    return sent;
}

bool ReplyFlood::Overflow(long drops)
{
    const sockaddr_in to = At("127.0.0.1", CComm::kReplyPort);
    const std::vector<char> junk(60000, 'x');
    for (int i = 0; i < 5000 && Dropped() < drops; ++i)
        sendto(m_fd, junk.data(), junk.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
    return Dropped() >= drops;
}

long ReplyFlood::Dropped() const
{
    return DropsNow() - m_dropsBefore;
}
