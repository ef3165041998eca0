// SPDX-License-Identifier: GPL-3.0-or-later
// The transport's requests out of chosen interfaces, the interface each reply came in on, and
// the messages of its failures with the cause the system gave. Runs in the test's own network
// namespace; the interfaces are veth pairs made there.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <net/if.h>
#include <poll.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "protocol/CComm.h"
#include "protocol/TransportMessage.h"
#include "support/NetNamespace.h"
#include "support/PortHolder.h"

namespace {

const bool kScaleSet = setenv("KX20_TEST_TIME_SCALE", "0.1", 1) == 0;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// A socket on port 7788 of every address that tells where each datagram came in.
class Listener {
public:
    Listener()
    {
        const int on = 1;
        m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(m_fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(CComm::kAppliancePort);
        EXPECT_EQ(bind(m_fd, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
    }
    ~Listener() { close(m_fd); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    struct Heard {
        std::string interfaceName;
        std::string source;
        bool operator<(const Heard& o) const
        {
            return interfaceName + source < o.interfaceName + o.source;
        }
        bool operator==(const Heard& o) const = default;
    };
    // Everything that arrives until 200 ms pass without a datagram.
    std::multiset<Heard> HearAll()
    {
        std::multiset<Heard> heard;
        for (int i = 0; i < 100; ++i) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 200) != 1)
                break;
            char data[2048];
            alignas(cmsghdr) char control[256];
            sockaddr_in from{};
            iovec part{data, sizeof data};
            msghdr message{};
            message.msg_name = &from;
            message.msg_namelen = sizeof from;
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            if (recvmsg(m_fd, &message, 0) < 0)
                break;
            Heard h{"?", DottedAddress(from.sin_addr.s_addr)};
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                    in_pktinfo info{};
                    std::memcpy(&info, CMSG_DATA(c), sizeof info);
                    h.interfaceName = InterfaceName({}, static_cast<unsigned>(info.ipi_ifindex));
                }
            }
            heard.insert(h);
        }
        return heard;
    }

private:
    int m_fd = -1;
};

bool Ip(const std::string& arguments)
{
    return std::system(("ip " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// Two networks in this namespace: veth pairs kxa0/kxa1 and kxb0/kxb1, with addresses on the
// first end of each. A broadcast sent out of kxa0 comes back to this namespace's sockets as
// having arrived on kxa0.
class TwoNetworks : public ::testing::Test {
protected:
    void SetUp() override
    {
        KX20_REQUIRE_PRIVATE_NETWORK();
        for (const char* net : {"a", "b"}) {
            const std::string n = net;
            const std::string subnet = n == "a" ? "10.9.1" : "10.9.2";
            ASSERT_TRUE(Ip("link add kx" + n + "0 type veth peer name kx" + n + "1") &&
                        Ip("addr add " + subnet + ".1/24 brd + dev kx" + n + "0") &&
                        Ip("link set kx" + n + "0 up") && Ip("link set kx" + n + "1 up"))
                << "cannot make veth pairs here";
        }
    }
    void TearDown() override
    {
        Ip("link del kxa0");
        Ip("link del kxb0");
    }

    TwoNetworks()
    {
        m_comm.SetFailureReporter(
            [this](const TransportFailure& failure) { m_reports.push_back(failure.text); });
    }
    CComm m_comm;
    std::vector<std::string> m_reports; // the failures' texts
};

TEST_F(TwoNetworks, ARequestLeavesOncePerInterfaceAndEachReplyNamesItsInterface)
{
    const std::vector<NetInterface> all = ListInterfaces();
    std::vector<NetInterface> usable = BroadcastInterfaces(all);
    std::set<std::string> names;
    for (const NetInterface& i : usable)
        names.insert(i.name + " " + DottedAddress(i.address) + " " + DottedAddress(i.broadcast));
    EXPECT_EQ(names,
              (std::set<std::string>{"kxa0 10.9.1.1 10.9.1.255", "kxb0 10.9.2.1 10.9.2.255"}));
    EXPECT_EQ(WhyNoBroadcast(all, "kxa1"), "has no IPv4 address");
    EXPECT_EQ(WhyNoBroadcast(all, "lo"), "is the loopback interface");
    EXPECT_EQ(WhyNoBroadcast(all, "kxa0"), "");

    Listener listener;
    m_comm.Open();
    m_comm.SetInterfaces(usable);
    m_comm.Broadcast("q", 1);
    EXPECT_EQ(listener.HearAll(),
              (std::multiset<Listener::Heard>{{"kxa0", "10.9.1.1"}, {"kxb0", "10.9.2.1"}}));
    // Without interfaces the routes choose: here the limited broadcast's route is loopback.
    m_comm.SetInterfaces({});
    m_comm.BroadcastInExchange("q", 1);
    EXPECT_EQ(listener.HearAll(), (std::multiset<Listener::Heard>{{"lo", "127.0.0.1"}}));
    EXPECT_TRUE(m_reports.empty());

    // A reply says where it came in: an answer from 10.9.1.1 to 127.0.0.1 arrives on lo.
    EXPECT_EQ(m_comm.LastInterface(), 0u);
    const int answer = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(CComm::kReplyPort);
    to.sin_addr.s_addr = inet_addr("127.0.0.1");
    ASSERT_EQ(sendto(answer, "a", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 1);
    char buffer[8];
    ASSERT_EQ(m_comm.WaitReply(buffer, 4, 1000), 0);
    EXPECT_EQ(m_comm.LastInterface(), if_nametoindex("lo"));
    close(answer);
    m_comm.EndExchange();

    // An interface taken down is no longer offered.
    ASSERT_TRUE(Ip("link set kxb0 down"));
    EXPECT_EQ(WhyNoBroadcast(ListInterfaces(), "kxb0"), "is down");
    ASSERT_EQ(BroadcastInterfaces(ListInterfaces()).size(), 1u);
    EXPECT_EQ(BroadcastInterfaces(ListInterfaces())[0].name, "kxa0");
}

// A run (a package's chunks) after a login leaves by the appliance's one interface from that
// interface's address, as the exchange's first request did; after the run every interface
// carries the next request again.
TEST_F(TwoNetworks, ARunLeavesByItsOneInterfaceAndTheNextExchangeByEvery)
{
    const std::vector<NetInterface> usable = BroadcastInterfaces(ListInterfaces());
    ASSERT_EQ(usable.size(), 2u);
    const std::multiset<Listener::Heard> both{{"kxa0", "10.9.1.1"}, {"kxb0", "10.9.2.1"}};
    for (const NetInterface& only : usable) {
        SCOPED_TRACE(only.name);
        Listener listener;
        m_comm.Open(); // again for the second interface: a fresh broadcast socket
        m_comm.SetInterfaces({only});
        m_comm.Broadcast("h", 1);
        m_comm.BeginRun();
        m_comm.BroadcastInExchange("c", 1);
        m_comm.BroadcastInExchange("c", 1);
        const Listener::Heard out{only.name, DottedAddress(only.address)};
        EXPECT_EQ(listener.HearAll(), (std::multiset<Listener::Heard>{out, out, out}));
        m_comm.EndExchange();

        m_comm.SetInterfaces(usable);
        m_comm.Broadcast("q", 1);
        EXPECT_EQ(listener.HearAll(), both);
        m_comm.EndExchange();
        EXPECT_TRUE(m_reports.empty());
    }
}

// Each failure as the transport reports it, caused for real, and the message made of it.
TEST(TransportMessages, EachFailureGivesItsTextThenTheCauseThenWhatToDo)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    std::vector<TransportFailure> failures;
    CComm comm;
    comm.SetFailureReporter([&failures](const TransportFailure& f) { failures.push_back(f); });
    comm.Open();

    // Port 7789 held by another program.
    {
        PortHolder holder;
        ASSERT_TRUE(holder.Bound());
        comm.Broadcast("q", 1);
    }
    comm.EndExchange();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].fault, TransportFault::ReplyBind);
    EXPECT_EQ(failures[0].error, EADDRINUSE);
    const auto bind = Lines(TransportMessage(failures[0]));
    ASSERT_EQ(bind.size(), 3u);
    EXPECT_EQ(bind[0], "Bind error");
    EXPECT_NE(bind[1].find("UDP port 7789"), std::string::npos) << bind[1];
    EXPECT_NE(bind[1].find(std::strerror(EADDRINUSE)), std::string::npos) << bind[1];
    EXPECT_NE(bind[2].find("ss -ulpn 'sport = :7789'"), std::string::npos) << bind[2];

    const struct {
        const char* what;
        std::vector<std::string> destinations;
        std::vector<NetInterface> via;
        std::size_t length;
        int error;
        const char* line; // the cause
        const char* advice;
    } sends[] = {
        {"no route",
         {"10.255.255.255"},
         {},
         10,
         ENETUNREACH,
         "The request did not reach 10.255.255.255:7788: ",
         "no route there"},
        {"larger than a datagram",
         {},
         {},
         70000,
         EMSGSIZE,
         "The request did not reach 255.255.255.255:7788: ",
         "larger than"},
        {"an interface that is gone",
         {},
         {NetInterface{987654, "gone0"}},
         10,
         ENODEV,
         "The request did not reach 255.255.255.255:7788 on gone0: ",
         "interface is gone"},
    };
    const std::vector<char> data(70000, 'x');
    for (const auto& c : sends) {
        SCOPED_TRACE(c.what);
        failures.clear();
        ASSERT_TRUE(comm.SetDestinations(c.destinations));
        comm.SetInterfaces(c.via);
        comm.Broadcast(data.data(), c.length);
        comm.EndExchange();
        ASSERT_EQ(failures.size(), 1u);
        ASSERT_EQ(failures[0].sends.size(), 1u);
        EXPECT_EQ(failures[0].sends[0].error, c.error) << std::strerror(failures[0].sends[0].error);
        const auto lines = Lines(TransportMessage(failures[0]));
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "Client sendto fail");
        EXPECT_EQ(lines[1], c.line + std::string(std::strerror(c.error)) + ".");
        EXPECT_NE(lines[2].find(c.advice), std::string::npos) << lines[2];
    }
}

TEST(TransportMessages, ManyFailedDestinationsAndAPartialSendAreToldApart)
{
    TransportFailure failure{TransportFault::Send, "Client sendto fail", 0, {}};
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(CComm::kAppliancePort);
    to.sin_addr.s_addr = inet_addr("192.168.1.255");
    // A send that took part of the datagram (the kernel never does this for UDP; the check is
    // there all the same).
    failure.sends.push_back({to, "eth0", 0, 512, 1024});
    for (int i = 0; i < 5; ++i)
        failure.sends.push_back({to, "eth" + std::to_string(i + 1), EPERM, 0, 1024});
    const auto lines = Lines(TransportMessage(failure));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "The request did not reach 192.168.1.255:7788 on eth0: only 512 of its "
                        "1024 bytes were sent.");
    EXPECT_EQ(lines[4], "The request did not reach 192.168.1.255:7788 on eth3: " +
                            std::string(std::strerror(EPERM)) + ".");
    EXPECT_EQ(lines[5], "... and 2 more.");
    EXPECT_NE(lines[6].find("network connection"), std::string::npos) << lines[6];
}

} // namespace
