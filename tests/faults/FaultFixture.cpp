// SPDX-License-Identifier: GPL-3.0-or-later
#include "faults/FaultFixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <filesystem>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "app/CSetupApp.h"
#include "platform/CWinApp.h"
#include "platform/DialogIds.h"
#include "protocol/CComm.h"
#include "protocol/Messages.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

// Counts come from /proc/self, so they cover the whole process. Only the differences between two
// calls mean something.
ProcessResources ProcessResources::Now()
{
    // Qt paints with the threads of its global pool, which come and go on their own: ended
    // first, so that every thread and descriptor counted is one the wizard holds.
    QThreadPool::globalInstance()->waitForDone(5000);
    std::error_code ec;
    // A comm file holds the thread's name and a newline, hence the match on the prefix. Each match
    // adds 1 to the sum. The loop below gives up after 200 sleeps of 10 ms, and whatever threads
    // remain are then counted.
    const auto poolThreads = [&ec] {
        int n = 0;
        for (const fs::directory_entry& e : fs::directory_iterator("/proc/self/task", ec))
            n += EmulatorProcess::ReadFile(e.path() / "comm").rfind("Thread (pooled)", 0) == 0;
        return n;
    };
    // A pool thread that has finished may take a moment to leave the process.
    for (int i = 0; i < 200 && poolThreads() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ProcessResources r;
    // The iterator's own descriptor on this directory is open during the walk and is counted too.
    // It is there in each sample, so it cancels out when two are compared.
    for (const fs::directory_entry& e : fs::directory_iterator("/proc/self/fd", ec)) {
        ++r.descriptors;
        // A socket's link reads "socket:[inode]". It counts in both totals, so a test that expects
        // one socket closed must lower both by one.
        if (fs::read_symlink(e.path(), ec).string().rfind("socket:", 0) == 0)
            ++r.sockets;
    }
    for (auto it = fs::directory_iterator("/proc/self/task", ec); it != fs::directory_iterator();
         it.increment(ec))
        ++r.threads;
    return r;
}

// Descriptors and sockets must match exactly, so one closed too many fails as well as one left
// open.
bool ProcessResources::Within(const ProcessResources& expected) const
{
    return descriptors == expected.descriptors && sockets == expected.sockets &&
           threads <= expected.threads;
}

::testing::AssertionResult ProcessResources::SettleAt(const ProcessResources& expected)
{
    ProcessResources now = Now();
    for (int i = 0; i < 100 && !now.Within(expected); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        now = Now();
    }
    if (now.Within(expected))
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    // The counts are those of the last sample, whereas the names are read afresh below and may
    // differ from them if a thread ends in between.
    result << now << " where " << expected << " were expected; threads:";
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc/self/task", ec)) {
        std::string name = EmulatorProcess::ReadFile(e.path() / "comm");
        if (!name.empty() && name.back() == '\n')
            name.pop_back();
        result << " \"" << name << "\"";
    }
    return result;
}

std::ostream& operator<<(std::ostream& out, const ProcessResources& r)
{
    return out << r.descriptors << " descriptors (" << r.sockets << " sockets), " << r.threads
               << " threads";
}

json FaultConfig(const FaultyAppliance& appliance)
{
    // Without a host name the appliance is a new server; the texts are ones the setup pages
    // accept as they stand.
    json record = {{"hostName", appliance.user.empty() ? "" : "fileserver"},
                   {"localIp", "127.0.0.2"},
                   {"subnetMask", "255.0.0.0"},
                   {"gateway", "127.0.0.1"},
                   {"primaryDns", "127.0.0.53"},
                   {"domainName", "kx20.lan"},
                   {"adminPath", "admin"},
                   {"operation", 0}};
    // Fields given by the test replace base fields of the same name, so this must follow the base:
    // {"operation", 1} would change the 0 and keep the rest.
    record.update(appliance.record);
    json a = {
        {"serverId", 3},    {"address", "127.0.0.2"},       {"versionText", appliance.versionText},
        {"record", record}, {"results", appliance.results}, {"faults", appliance.faults}};
    if (!appliance.user.empty()) {
        a["user"] = appliance.user;
        a["password"] = appliance.password;
    }
    return {{"appliances", json::array({a})}};
}

json HoldAtAThird()
{
    // The explicit json::array keeps this a list holding one object.
    return {{"chunks", json::array({{{"seq", 101}, {"reply", "drop"}}})}};
}

void FaultTest::SetUp()
{
    ApplianceTest::SetUp();
    m_trigger.setInterval(5);
}

void FaultTest::TearDown()
{
    // The connected lambda uses the fixture, so it has to be gone before the base class tears its
    // part down.
    m_trigger.stop();
    m_trigger.disconnect();
    ApplianceTest::TearDown();
}

bool FaultTest::Start(const FaultyAppliance& appliance)
{
    return m_emulator->Start(FaultConfig(appliance).dump());
}

void FaultTest::When(std::function<bool()> when, std::function<void()> act)
{
    // Drops the previous condition and action. Otherwise both lambdas would run on each tick.
    m_trigger.stop();
    m_trigger.disconnect();
    m_bFired = false;
    m_triggerEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    QObject::connect(&m_trigger, &QTimer::timeout, [this, when, act] {
        // Past the deadline the condition is no longer looked at and m_bFired stays false, which
        // the test sees through Fired().
        if (std::chrono::steady_clock::now() > m_triggerEnd) {
            m_trigger.stop();
            return;
        }
        if (!when())
            return;
        // Stopped before acting, because the action may process events itself and a further tick
        // would run it again.
        m_trigger.stop();
        m_bFired = true;
        act();
    });
    m_trigger.start();
}
