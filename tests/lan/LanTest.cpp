// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated LAN: a real broadcast from the PC reaches every appliance, loss drops it,
// and nothing of a LAN outlives its test.

#include "support/SimulatedLan.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class SimulatedLanTest : public ::testing::Test {
protected:
    void SetUp() override { KX20_REQUIRE_LAN(); }

    // Starts lan_peer in every appliance and waits until each one listens.
    void StartPeers()
    {
        std::vector<LanProcess> peers;
        for (int i = 1; i <= lan.Appliances(); ++i) {
            const std::string host = SimulatedLan::ApplianceHost(i);
            peers.push_back(lan.Start(host, KX20_LAN_PEER_BIN,
                                      {"--name", host, "--seconds", "60", "--count", "20"}));
            ASSERT_GT(peers.back().pid, 0) << lan.LastError();
        }
        for (const LanProcess& peer : peers) {
            ASSERT_TRUE(lan.WaitForOutput(peer, "listening", 5000))
                << peer.host << ": " << SimulatedLan::ReadFile(peer.errPath);
        }
    }

    // Broadcasts from the PC; returns the replies as "ADDR TEXT".
    std::set<std::string> Probe()
    {
        const LanRun run = lan.Run("pc", KX20_LAN_PROBE_BIN, {}, 15000);
        EXPECT_EQ(run.status, 0) << run.err;
        std::set<std::string> replies;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);)
            replies.insert(line);
        return replies;
    }

    static std::set<std::string> Answers(std::initializer_list<int> appliances)
    {
        std::set<std::string> answers;
        for (const int i : appliances)
            answers.insert(SimulatedLan::ApplianceAddress(i) +
                           " peer:" + SimulatedLan::ApplianceHost(i));
        return answers;
    }

    SimulatedLan lan;
};

TEST_F(SimulatedLanTest, BroadcastFromThePcReachesEveryApplianceUnlessLost)
{
    ASSERT_TRUE(lan.Up(3)) << lan.LastError();
    ASSERT_NO_FATAL_FAILURE(StartPeers());

    struct Step {
        int percent;
        const char* host;
        std::set<std::string> found;
    };
    const Step steps[] = {
        {-1, "", Answers({1, 2, 3})}, // no loss set yet
        {100, "", {}},                // on the bridge: the request reaches nobody
        {0, "", Answers({1, 2, 3})},  // 0 removes it
        {100, "a2", Answers({1, 3})}, // in one appliance only
        {0, "", Answers({1, 2, 3})},  // 0 without a host clears the hosts too
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.percent) + "% on '" + step.host + "'");
        if (step.percent >= 0) {
            ASSERT_TRUE(lan.SetLoss(step.percent, step.host)) << lan.LastError();
        }
        EXPECT_EQ(Probe(), step.found);
    }
}

TEST_F(SimulatedLanTest, DownEndsItsProcessesAndLeavesNoNamespace)
{
    ASSERT_TRUE(lan.Up(2)) << lan.LastError();
    const LanProcess peer = lan.Start("a2", KX20_LAN_PEER_BIN, {"--seconds", "60"});
    ASSERT_TRUE(lan.WaitForOutput(peer, "listening", 5000)) << SimulatedLan::ReadFile(peer.errPath);
    ASSERT_EQ(SimulatedLan::Namespaces(lan.Prefix()).size(), 4u);

    ASSERT_TRUE(lan.Down()) << lan.LastError();
    EXPECT_EQ(lan.Wait(peer, 0), 128 + SIGTERM);
    EXPECT_TRUE(SimulatedLan::Namespaces(lan.Prefix()).empty());
    EXPECT_TRUE(lan.Down()) << "down twice: " << lan.LastError();

    // A half-built LAN: a bridge namespace, one appliance, and a name without its namespace.
    const std::string prefix = lan.Prefix();
    ASSERT_EQ(std::system(("ip netns add " + prefix + "-lan && ip netns add " + prefix +
                           "-a7 && touch /run/netns/" + prefix + "-a8")
                              .c_str()),
              0);
    std::string output;
    EXPECT_EQ(SimulatedLan::Script({"down", prefix}, &output), 0) << output;
    EXPECT_TRUE(SimulatedLan::Namespaces(prefix).empty());
}

TEST_F(SimulatedLanTest, ScriptRefusesWhatIsNotTheLans)
{
    ASSERT_TRUE(lan.Up(1)) << lan.LastError();
    const std::string p = lan.Prefix();

    std::string output;
    ASSERT_EQ(
        SimulatedLan::Script({"exec", p, "pc", "ip", "-o", "-4", "addr", "show", "eth0"}, &output),
        0)
        << output;
    EXPECT_NE(output.find(std::string(SimulatedLan::kPcAddress) + "/24"), std::string::npos)
        << output;

    const std::vector<std::vector<std::string>> refused = {
        {"exec", p, "a2", "true"},   // not one of its hosts
        {"exec", p, "host", "true"}, // not a host name at all
        {"exec", p, "pc"},           // no command
        {"exec", "kx0nolanz", "pc", "true"},
        {"up", p, "1"}, // exists already
        {"up", "kx0z", "0"},
        {"up", "kx0z", "245"}, // more than the subnet holds
        {"up", "Kx0z", "1"},
        {"up", "kx0123456789", "1"},       // too long for interface names
        {"up2", "kx0z", "0", "0", "0"},    // no appliance at all
        {"up2", "kx0z", "200", "40", "5"}, // more than the subnets hold
        {"up2", "kx0z", "1", "x", "1"},
        {"up2", "kx0z", "1", "1"},
        {"loss", p, "101"},
        {"loss", p, "10", "a5"},
        {"loss", "kx0nolanz", "10"},
        {"frobnicate"},
    };
    for (const std::vector<std::string>& args : refused) {
        std::string line;
        for (const std::string& arg : args)
            line += arg + " ";
        EXPECT_NE(SimulatedLan::Script(args, &output), 0) << line;
        EXPECT_NE(output.find("lan.sh"), std::string::npos) << line << "gave no message";
    }
    EXPECT_TRUE(SimulatedLan::Namespaces("kx0z").empty());
    EXPECT_EQ(SimulatedLan::Namespaces(p).size(), 3u);
}

TEST_F(SimulatedLanTest, StaleLanOfAnEndedProcessIsRemoved)
{
    // A pid that is surely gone: a child that has ended and been collected.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string stale = "kx" + std::to_string(gone) + "z";
    std::string output;
    ASSERT_EQ(SimulatedLan::Script({"up", stale, "1"}, &output), 0) << output;

    // The first Up() of a test process removes stale LANs; so does this, at any time.
    ASSERT_TRUE(lan.Up(1)) << lan.LastError();
    SimulatedLan::RemoveStaleLans();
    EXPECT_TRUE(SimulatedLan::Namespaces(stale).empty());
    EXPECT_EQ(SimulatedLan::Namespaces(lan.Prefix()).size(), 3u) << "a living test's LAN stays";
    SimulatedLan::Script({"down", stale});
}

TEST_F(SimulatedLanTest, FiftyAppliancesAllAnswer)
{
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(lan.Up(50)) << lan.LastError();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("[   INFO   ] up of 50 appliances took %lld ms\n",
                static_cast<long long>(took.count()));

    ASSERT_NO_FATAL_FAILURE(StartPeers());
    EXPECT_EQ(Probe().size(), 50u);
}

} // namespace
