// SPDX-License-Identifier: GPL-3.0-or-later
// The UDP transport against a plain socket peer on the loopback interface of the test's own
// network namespace, and the test-only time scale of its waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "protocol/CComm.h"
#include "protocol/Messages.h"
#include "protocol/TimeScale.h"
#include "support/NetNamespace.h"
#include "support/PortHolder.h"
#include "support/ReplyFlood.h"

namespace {

// The protocol's waits are scaled down to a tenth here; the scale is read on first use, which
// comes after this runs.
const bool kScaleSet = setenv("KX20_TEST_TIME_SCALE", "0.1", 1) == 0;

constexpr int kLoginWaitMs = 1000;     // 100 ms at this scale
constexpr int kDiscoveryWaitMs = 5000; // 500 ms at this scale
constexpr double kLateMarginMs = 80;   // how late a time-out may end on a busy machine

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

in_addr_t Addr(const char* text)
{
    return inet_addr(text);
}

std::string Dotted(in_addr address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

struct Request {
    std::string bytes;
    std::string destination; // the address the datagram was sent to
};

// An appliance stand-in: receives requests on port 7788 (sharing it, as broadcast listeners do)
// and answers from its own 127.0.0.x address to the requester's address at port 7789.
class Peer {
public:
    explicit Peer(const char* address)
    {
        const int on = 1;
        m_listen = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(m_listen, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(CComm::kAppliancePort);
        EXPECT_EQ(bind(m_listen, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);

        m_answer = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = Addr(address);
        EXPECT_EQ(bind(m_answer, reinterpret_cast<sockaddr*>(&own), sizeof own), 0);
        m_requester.sin_family = AF_INET;
        m_requester.sin_addr.s_addr = Addr("127.0.0.1");
    }
    ~Peer()
    {
        close(m_listen);
        close(m_answer);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // The next request, waiting at most `timeoutMs`.
    std::optional<Request> Receive(int timeoutMs = 2000)
    {
        pollfd entry{m_listen, POLLIN, 0};
        if (poll(&entry, 1, timeoutMs) != 1)
            return std::nullopt;
        char data[2048];
        alignas(cmsghdr) char control[256];
        iovec part{data, sizeof data};
        msghdr message{};
        message.msg_name = &m_requester;
        message.msg_namelen = sizeof m_requester;
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = recvmsg(m_listen, &message, MSG_DONTWAIT);
        if (n < 0)
            return std::nullopt;
        Request request{std::string(data, static_cast<std::size_t>(n)), {}};
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                in_pktinfo info{};
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                request.destination = Dotted(info.ipi_addr);
            }
        }
        return request;
    }

    // Sends `bytes` as one datagram to the last requester's address, port 7789.
    void Answer(std::string_view bytes)
    {
        sockaddr_in to = m_requester;
        to.sin_port = htons(CComm::kReplyPort);
        const ssize_t n = sendto(m_answer, bytes.data(), bytes.size(), 0,
                                 reinterpret_cast<sockaddr*>(&to), sizeof to);
        EXPECT_EQ(n, static_cast<ssize_t>(bytes.size()));
    }

    sockaddr_in Address() const
    {
        sockaddr_in own{};
        socklen_t len = sizeof own;
        getsockname(m_answer, reinterpret_cast<sockaddr*>(&own), &len);
        return own;
    }

private:
    int m_listen = -1;
    int m_answer = -1;
    sockaddr_in m_requester{};
};

// The process's open descriptors.
std::set<int> OpenFds()
{
    std::set<int> fds;
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr)
        return fds;
    const int own = dirfd(dir);
    for (dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
        if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != own)
            fds.insert(std::atoi(entry->d_name));
    }
    closedir(dir);
    return fds;
}

class CCommTest : public ::testing::Test {
protected:
    CCommTest()
    {
        m_comm.SetFailureReporter(
            [this](const TransportFailure& failure) { m_reports.push_back(failure.text); });
    }

    // Waits for one reply into m_buffer (sized for `size`) and returns the result.
    int Wait(int size, int timeoutMs = kLoginWaitMs)
    {
        m_buffer.assign(static_cast<std::size_t>(size) + 2, kUntouched);
        return m_comm.WaitReply(m_buffer.data(), size, timeoutMs);
    }
    std::string Text() const { return reinterpret_cast<const char*>(m_buffer.data()); }
    bool Untouched() const
    {
        return std::all_of(m_buffer.begin(), m_buffer.end(),
                           [](unsigned char c) { return c == kUntouched; });
    }

    static constexpr unsigned char kUntouched = 0x5A;
    CComm m_comm;
    std::vector<std::string> m_reports;
    std::vector<unsigned char> m_buffer;
};

using Strings = std::vector<std::string>;

TEST(TimeScaleTest, FactorIsAPositiveDecimalOrOne)
{
    const struct {
        const char* text;
        double factor;
    } cases[] = {
        {nullptr, 1.0}, {"", 1.0},     {"0.01", 0.01}, {"2", 2.0},    {"0.5", 0.5},
        {"0", 1.0},     {"-0.5", 1.0}, {"abc", 1.0},   {"0.5x", 1.0}, {" 0.5", 1.0},
        {"inf", 1.0},   {"nan", 1.0},  {"1e-2", 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseTimeScale(c.text), c.factor) << (c.text ? c.text : "(none)");
}

TEST(TimeScaleTest, ScaledWaitsRoundAndStayAtLeastOneMillisecond)
{
    const struct {
        int ms;
        double factor;
        int scaled;
    } cases[] = {
        {5000, 1.0, 5000}, {5000, 0.01, 50}, {1000, 0.0001, 1}, {1, 0.001, 1},
        {0, 0.01, 0},      {-5, 0.01, -5},   {15, 0.1, 2},      {INT_MAX, 4.0, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleTimeout(c.ms, c.factor), c.scaled) << c.ms << " x " << c.factor;
    ASSERT_TRUE(kScaleSet);
    EXPECT_EQ(ScaledTimeoutMs(kLoginWaitMs), 100); // the environment's factor is applied
}

TEST_F(CCommTest, WaitWithoutReplyEndsAtItsTimeoutSilently)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    const std::string request = "hello";
    const struct {
        const char* state;
        void (*prepare)(CComm&, const std::string&);
    } cases[] = {
        {"never opened", [](CComm&, const std::string&) {}},
        {"open, no exchange", [](CComm& c, const std::string&) { c.Open(); }},
        {"exchange without answer",
         [](CComm& c, const std::string& r) { c.Broadcast(r.data(), r.size()); }},
        {"after EndExchange", [](CComm& c, const std::string&) { c.EndExchange(); }},
        {"after Close", [](CComm& c, const std::string&) { c.Close(); }},
    };
    const double expected = ScaledTimeoutMs(kLoginWaitMs);
    for (const auto& c : cases) {
        c.prepare(m_comm, request);
        const auto start = Clock::now();
        EXPECT_EQ(Wait(16), -1) << c.state;
        const double elapsed = MsSince(start);
        EXPECT_GE(elapsed, expected) << c.state;
        EXPECT_LT(elapsed, expected + kLateMarginMs) << c.state;
        EXPECT_TRUE(Untouched()) << c.state;
    }
    EXPECT_EQ(m_reports, Strings{});

    const auto start = Clock::now();
    EXPECT_EQ(Wait(16, 0), -1);
    EXPECT_LT(MsSince(start), 20.0);
}

TEST_F(CCommTest, ZeroByteFollowsTheReceivedBytes)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    Peer peer("127.0.0.2");
    m_comm.Open();
    constexpr int kSize = 8;
    for (const int length : {0, 1, kSize - 1, kSize}) {
        m_comm.Broadcast("q", 1);
        ASSERT_TRUE(peer.Receive());
        peer.Answer(std::string(static_cast<std::size_t>(length), 'A'));
        ASSERT_EQ(Wait(kSize), 0) << length;
        EXPECT_EQ(Text(), std::string(static_cast<std::size_t>(length), 'A'));
        EXPECT_EQ(m_buffer[static_cast<std::size_t>(length)], 0) << length;
        for (std::size_t i = static_cast<std::size_t>(length) + 1; i < m_buffer.size(); ++i)
            EXPECT_EQ(m_buffer[i], kUntouched) << length << " byte " << i;
        EXPECT_EQ(m_comm.LastSender().sin_addr.s_addr, Addr("127.0.0.2"));
        EXPECT_EQ(m_comm.LastSender().sin_port, peer.Address().sin_port);
        EXPECT_EQ(m_comm.LastReplyLength(), length);
        m_comm.EndExchange();
    }
    EXPECT_EQ(m_reports, Strings{});
}

// Also in a run, whose waits read one datagram at a time, only as much as the wait admits.
TEST_F(CCommTest, OversizeDatagramIsDroppedAndTheWaitGoesOn)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    Peer peer("127.0.0.2");
    m_comm.Open();
    constexpr int kSize = 8;

    for (const bool run : {false, true}) {
        SCOPED_TRACE(run ? "in a run" : "outside a run");
        m_comm.Broadcast("q", 1);
        if (run)
            m_comm.BeginRun();
        ASSERT_TRUE(peer.Receive());
        peer.Answer(std::string(kSize + 1, 'B'));
        const auto start = Clock::now();
        EXPECT_EQ(Wait(kSize), -1);
        EXPECT_GE(MsSince(start), ScaledTimeoutMs(kLoginWaitMs));
        EXPECT_TRUE(Untouched()); // not even the bytes that would have fitted

        // Consumed, not left at the head of the queue: the datagram behind it is delivered.
        peer.Answer(std::string(kSize + 1, 'B'));
        peer.Answer("fits");
        EXPECT_EQ(Wait(kSize), 0);
        EXPECT_EQ(Text(), "fits");
        EXPECT_EQ(m_comm.LastReplyLength(), 4);
        // Exactly the size the wait admits.
        peer.Answer(std::string(kSize, 'C'));
        EXPECT_EQ(Wait(kSize), 0);
        EXPECT_EQ(Text(), std::string(kSize, 'C'));
        m_comm.EndExchange();
    }
}

TEST_F(CCommTest, DatagramsQueuedBetweenWaitsComeInOrder)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    Peer peer("127.0.0.2");
    m_comm.Open();
    m_comm.Broadcast("q", 1);
    ASSERT_TRUE(peer.Receive());
    peer.Answer("first-long");
    peer.Answer("2");
    peer.Answer("third");
    for (const char* expected : {"first-long", "2", "third"}) {
        ASSERT_EQ(Wait(16), 0) << expected;
        EXPECT_EQ(Text(), expected);
    }
    EXPECT_EQ(Wait(16), -1);

    // A new exchange starts empty: what the old socket still held is gone with it.
    peer.Answer("stale");
    m_comm.EndExchange();
    m_comm.Broadcast("q", 1);
    ASSERT_TRUE(peer.Receive());
    peer.Answer("fresh");
    ASSERT_EQ(Wait(16), 0);
    EXPECT_EQ(Text(), "fresh");
    m_comm.EndExchange();
}

// A burst larger than the reply socket holds, while nobody reads: the system's count of what
// it dropped is the transport's, and what it kept is read ahead at once and comes in order.
TEST_F(CCommTest, WhatABurstOverflowsIsCountedAndWhatFitsIsReadAheadInOrder)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    m_comm.Open();
    EXPECT_FALSE(m_comm.Dropped()); // no exchange, no socket to ask
    m_comm.Broadcast("q", 1);
    EXPECT_EQ(m_comm.Dropped(), 0u);
    EXPECT_FALSE(m_comm.ReadAhead());

    ReplyFlood flood;
    constexpr int kAnswers = 300;
    ASSERT_EQ(flood.Answers(kAnswers, 1), kAnswers);
    ASSERT_TRUE(flood.Overflow(50));
    const std::optional<std::uint32_t> dropped = m_comm.Dropped();
    ASSERT_TRUE(dropped);
    EXPECT_EQ(static_cast<long>(*dropped), flood.Dropped());
    EXPECT_TRUE(m_comm.ReadAhead());

    // The answers first, each once; the larger datagrams behind them fit no wait.
    for (std::int32_t id = 1; id <= kAnswers; ++id) {
        ASSERT_EQ(Wait(kDiscoveryReplySize), 0) << id;
        const auto bytes = std::span(m_buffer).first(kDiscoveryReplySize);
        EXPECT_EQ(ReadDiscoveryReply(bytes, kDiscoveryReplySize).serverId, id);
    }
    EXPECT_EQ(Wait(kDiscoveryReplySize), -1);
    EXPECT_FALSE(m_comm.ReadAhead());
    m_comm.EndExchange();
    EXPECT_FALSE(m_comm.Dropped());
}

TEST_F(CCommTest, RequestsWithinAnExchangeShareItsReplySocket)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    Peer peer("127.0.0.2");
    m_comm.Open();
    m_comm.Broadcast("first", 5);
    ASSERT_TRUE(peer.Receive());
    const std::set<int> during = OpenFds();
    peer.Answer("answer to first");
    m_comm.BroadcastInExchange("second", 6);
    const auto second = peer.Receive();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->bytes, "second");
    peer.Answer("answer to second");
    EXPECT_EQ(OpenFds(), during); // no socket of its own
    // The answer to the earlier request is still there, and first.
    for (const char* expected : {"answer to first", "answer to second"}) {
        ASSERT_EQ(Wait(32), 0) << expected;
        EXPECT_EQ(Text(), expected);
    }
    m_comm.EndExchange();

    // Without an exchange it makes the reply socket first, as Broadcast does; with port
    // 7789 held, each such request reports it and still leaves.
    {
        PortHolder holder;
        ASSERT_TRUE(holder.Bound());
        m_comm.BroadcastInExchange("held", 4);
        m_comm.BroadcastInExchange("held", 4);
        EXPECT_EQ(m_reports, (Strings{"Bind error", "Bind error"}));
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(peer.Receive()) << i;
    }
    m_reports.clear();
    m_comm.BroadcastInExchange("free", 4);
    ASSERT_TRUE(peer.Receive());
    peer.Answer("answer");
    ASSERT_EQ(Wait(16), 0);
    EXPECT_EQ(Text(), "answer");
    EXPECT_EQ(m_reports, Strings{});
    m_comm.EndExchange();
}

// A run (a package's chunks) to one address where nobody listens at first: the system tells
// the run's connected socket of the refusal (an ICMP answer) on its next send, which must still
// leave and report nothing. The run's answers do not say their interface; the exchanges after
// it are as before.
TEST_F(CCommTest, ARunGoesOnAfterARefusedRequestAndEndsWithItsExchange)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    m_comm.Open();
    ASSERT_TRUE(m_comm.SetDestinations({"127.0.0.1"}));
    m_comm.Broadcast("header", 6);
    m_comm.BeginRun();
    m_comm.BroadcastInExchange("refused", 7);
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the refusal comes back
    Peer peer("127.0.0.2");
    m_comm.BroadcastInExchange("heard", 5);
    const std::optional<Request> heard = peer.Receive();
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->bytes, "heard");
    peer.Answer("RSOK:1");
    ASSERT_EQ(Wait(16), 0);
    EXPECT_EQ(Text(), "RSOK:1");
    EXPECT_EQ(m_comm.LastInterface(), 0u);
    EXPECT_EQ(m_reports, Strings{});
    m_comm.EndExchange();

    m_comm.Broadcast("next", 4);
    ASSERT_TRUE(peer.Receive());
    peer.Answer("answer");
    ASSERT_EQ(Wait(16), 0);
    EXPECT_EQ(Text(), "answer");
    EXPECT_EQ(m_comm.LastInterface(), if_nametoindex("lo"));
    EXPECT_EQ(m_reports, Strings{});
    m_comm.EndExchange();
}

TEST_F(CCommTest, HeldReplyPortGivesBindErrorButTheRequestLeaves)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    Peer peer("127.0.0.2");
    m_comm.Open();
    // A holder with SO_REUSEADDR would share the port only with a socket that sets it too.
    for (const bool holderReuses : {false, true}) {
        const int holder = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        if (holderReuses)
            setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in port{};
        port.sin_family = AF_INET;
        port.sin_port = htons(CComm::kReplyPort);
        ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&port), sizeof port), 0);

        m_reports.clear();
        m_comm.Broadcast("login", 5);
        EXPECT_EQ(m_reports, Strings{"Bind error"}) << holderReuses;
        const auto request = peer.Receive();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->bytes, "login");
        peer.Answer("answer");
        EXPECT_EQ(Wait(16), -1);
        char held[16] = {};
        EXPECT_EQ(recv(holder, held, sizeof held, MSG_DONTWAIT), 6); // it went to the holder
        m_comm.EndExchange();

        // Once the port is free the next exchange works.
        close(holder);
        m_reports.clear();
        m_comm.Broadcast("login", 5);
        ASSERT_TRUE(peer.Receive());
        peer.Answer("answer");
        EXPECT_EQ(Wait(16), 0);
        EXPECT_EQ(m_reports, Strings{});
        m_comm.EndExchange();
    }
}

TEST_F(CCommTest, FailedSendsAreReported)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    const struct {
        const char* what;
        bool open;
        std::size_t length;
    } cases[] = {
        {"not opened", false, 10},
        {"larger than a datagram", true, 70000},
    };
    const std::vector<char> data(70000, 'x');
    for (const auto& c : cases) {
        m_reports.clear();
        if (c.open)
            m_comm.Open();
        m_comm.Broadcast(data.data(), c.length);
        EXPECT_EQ(m_reports, Strings{"Client sendto fail"}) << c.what;
        m_comm.Close();
    }
}

TEST_F(CCommTest, OpenFailuresAreReportedAndTheTransportGoesOn)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    // With every descriptor below the limit in use, no socket can be made.
    const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree);
    // Only locals while the limit holds: the sanitizers' own checks need descriptors when they
    // look at a polymorphic object such as the fixture.
    Strings reports;
    CComm comm;
    comm.SetFailureReporter(
        [&reports](const TransportFailure& failure) { reports.push_back(failure.text); });
    char buffer[17];
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    comm.Open();
    comm.Broadcast("q", 1);
    const int waited = comm.WaitReply(buffer, 16, kLoginWaitMs);
    comm.Close();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);

    EXPECT_EQ(reports, (Strings{"Client binderror", "Set socket options fail", "Bind error",
                                "Client sendto fail"}));
    EXPECT_EQ(waited, -1);
}

TEST_F(CCommTest, PeerFilterDiscardsOtherSenders)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    Peer other("127.0.0.2");
    Peer chosen("127.0.0.3");
    m_comm.Open();
    m_comm.SetPeerFilter({Addr("127.0.0.9"), Addr("127.0.0.3")});

    for (const bool run : {false, true}) {
        SCOPED_TRACE(run ? "in a run" : "outside a run");
        m_comm.Broadcast("q", 1);
        if (run)
            m_comm.BeginRun();
        ASSERT_TRUE(other.Receive());
        ASSERT_TRUE(chosen.Receive());
        other.Answer("other");
        chosen.Answer("chosen");
        ASSERT_EQ(Wait(16), 0);
        EXPECT_EQ(Text(), "chosen");
        EXPECT_EQ(m_comm.LastSender().sin_addr.s_addr, Addr("127.0.0.3"));
        EXPECT_EQ(m_comm.LastSender().sin_port, chosen.Address().sin_port);
        other.Answer("other again");
        EXPECT_EQ(Wait(16), -1); // discarded, not kept for a later wait
        EXPECT_TRUE(Untouched());
        m_comm.EndExchange();
    }

    m_comm.ClearPeerFilter();
    m_comm.Broadcast("q", 1);
    ASSERT_TRUE(other.Receive());
    other.Answer("other");
    ASSERT_EQ(Wait(16), 0);
    EXPECT_EQ(Text(), "other");
    EXPECT_EQ(m_comm.LastSender().sin_addr.s_addr, Addr("127.0.0.2"));
    m_comm.EndExchange();
}

TEST_F(CCommTest, RequestsGoToTheDestinations)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    Peer peer("127.0.0.2");
    m_comm.Open();
    const struct {
        Strings set;
        Strings reached;
    } cases[] = {
        {{}, {"255.255.255.255"}},
        {{"127.255.255.255"}, {"127.255.255.255"}},
        {{"127.255.255.255", "255.255.255.255"}, {"127.255.255.255", "255.255.255.255"}},
        {{}, {"255.255.255.255"}}, // an empty list restores the default
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_comm.SetDestinations(c.set));
        m_comm.Broadcast("ping", 4);
        Strings reached;
        while (const auto request = peer.Receive(c.reached.size() > reached.size() ? 2000 : 50)) {
            EXPECT_EQ(request->bytes, "ping");
            reached.push_back(request->destination);
            if (reached.size() > 4)
                break;
        }
        EXPECT_EQ(reached, c.reached);
        m_comm.EndExchange();
    }

    ASSERT_TRUE(m_comm.SetDestinations({"127.255.255.255"}));
    for (const char* bad : {"", "127.255.255", "127.255.255.255.1", "256.0.0.1", "localhost",
                            "0x7f.0.0.1", "127.0.0.1 ", " 127.0.0.1", "::1", "127.0.0.1/8"}) {
        EXPECT_FALSE(m_comm.SetDestinations({"127.0.0.1", bad})) << '"' << bad << '"';
    }
    EXPECT_FALSE(m_comm.SetDestinations({std::string("127.0.0.1\0x", 11)}));
    m_comm.Broadcast("ping", 4);
    const auto request = peer.Receive();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->destination, "127.255.255.255"); // a refused list changes nothing
    EXPECT_FALSE(peer.Receive(50));
    EXPECT_EQ(m_reports, Strings{});
}

TEST_F(CCommTest, WaitHookRunsThroughTheWait)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    Peer peer("127.0.0.2");
    m_comm.Open();
    m_comm.Broadcast("q", 1);
    ASSERT_TRUE(peer.Receive());

    // A wait that times out calls the hook about every 25 ms throughout.
    std::vector<double> calls;
    const auto start = Clock::now();
    m_comm.SetWaitHook([&] { calls.push_back(MsSince(start)); });
    EXPECT_EQ(Wait(16, kDiscoveryWaitMs), -1);
    const double elapsed = MsSince(start);
    EXPECT_GE(elapsed, ScaledTimeoutMs(kDiscoveryWaitMs));
    EXPECT_LT(elapsed, ScaledTimeoutMs(kDiscoveryWaitMs) + kLateMarginMs);
    ASSERT_GE(calls.size(), 10u);
    EXPECT_LE(calls.size(), 21u);
    EXPECT_GE(calls.front(), 20.0);
    EXPECT_LT(calls.front(), 60.0);
    EXPECT_GT(calls.back(), elapsed - 60.0);

    // An answer sent from within the hook ends the wait at once.
    int count = 0;
    m_comm.SetWaitHook([&] {
        if (++count == 3)
            peer.Answer("during");
    });
    ASSERT_EQ(Wait(16, kDiscoveryWaitMs), 0);
    EXPECT_EQ(Text(), "during");
    EXPECT_EQ(count, 3);

    // A hook that ends the exchange ends the wait with it.
    m_comm.SetWaitHook([&] { m_comm.EndExchange(); });
    const auto cancelled = Clock::now();
    EXPECT_EQ(Wait(16, kDiscoveryWaitMs), -1);
    EXPECT_LT(MsSince(cancelled), 100.0);

    // Answers that each end a wait at once do not hold the hook off: waits that follow each
    // other keep its rhythm.
    m_comm.Broadcast("q", 1);
    ASSERT_TRUE(peer.Receive());
    int hooked = 0;
    m_comm.SetWaitHook([&] { ++hooked; });
    const auto stream = Clock::now();
    int answered = 0;
    while (MsSince(stream) < 200.0 && answered < 100000) {
        peer.Answer("again");
        ASSERT_EQ(Wait(16), 0);
        ++answered;
    }
    EXPECT_GE(hooked, 4) << answered << " answers";
    EXPECT_LE(hooked, 9) << answered << " answers";
    m_comm.EndExchange();
    m_comm.SetWaitHook({});
}

TEST_F(CCommTest, WaitsSleepInsteadOfSpinning)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    m_comm.Open();
    m_comm.Broadcast("q", 1);
    for (const bool hook : {false, true}) {
        m_comm.SetWaitHook(hook ? std::function<void()>([] {}) : nullptr);
        timespec before{};
        timespec after{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        const auto start = Clock::now();
        EXPECT_EQ(Wait(16, kDiscoveryWaitMs), -1);
        const double wall = MsSince(start);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
        const double cpu =
            (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6;
        EXPECT_LT(cpu, wall / 10) << (hook ? "with hook" : "without hook");
    }
}

TEST_F(CCommTest, NoDescriptorOutlivesTheTransport)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    Peer peer("127.0.0.2");
    const std::set<int> before = OpenFds();
    {
        CComm comm;
        comm.SetFailureReporter(
            [this](const TransportFailure& failure) { m_reports.push_back(failure.text); });
        comm.Open();
        comm.Broadcast("q", 1);
        comm.Broadcast("q", 1); // an exchange left unended is closed by the next one
        const std::set<int> during = OpenFds();
        std::vector<int> added;
        std::ranges::set_difference(during, before, std::back_inserter(added));
        EXPECT_EQ(added.size(), 2u);
        for (const int fd : added)
            EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << fd;

        char buffer[17];
        EXPECT_EQ(comm.WaitReply(buffer, 16, 0), -1);
        comm.EndExchange();
        comm.Close();
        comm.Close();
        EXPECT_EQ(OpenFds(), before);

        comm.Open(); // the destructor closes this one
        comm.Broadcast("q", 1);
        comm.Open(); // as does opening again
        comm.Broadcast("q", 1);
    }
    EXPECT_EQ(OpenFds(), before);
    EXPECT_EQ(m_reports, Strings{});
}

TEST_F(CCommTest, LostReplyDoesNotWedgeLaterExchanges)
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    Peer peer("127.0.0.2");
    m_comm.Open();
    for (int round = 0; round < 4; ++round) {
        m_comm.Broadcast("login", 5);
        ASSERT_TRUE(peer.Receive()) << round;
        EXPECT_EQ(Wait(16), -1) << round; // the appliance never answers this one
        m_comm.EndExchange();

        m_comm.Broadcast("login", 5);
        ASSERT_TRUE(peer.Receive()) << round;
        peer.Answer("record");
        ASSERT_EQ(Wait(16), 0) << round;
        EXPECT_EQ(Text(), "record");
        m_comm.EndExchange();
    }
    EXPECT_EQ(m_reports, Strings{});
}

} // namespace
