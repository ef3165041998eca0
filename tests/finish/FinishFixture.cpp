// SPDX-License-Identifier: GPL-3.0-or-later
#include "finish/FinishFixture.h"

#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/CSetupApp.h"
#include "platform/CWinApp.h"
#include "support/NetNamespace.h"

namespace fs = std::filesystem;

// Plays an appliance over UDP and drives a setup wizard against it, both inside the test process.
// A peer owns two sockets, one for hearing and one whose bound address becomes the source of its
// answers, and a thread that hands each datagram to the derived class. FakePeer notes what arrives
// under a mutex, since tests read its lists from their own thread, and answers complete settings
// records. The fixture prepares the global application state before it builds a sheet and clears
// it after the sheet is gone.
AppliancePeer::AppliancePeer(const std::string& address)
{
    m_listen = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // Has to precede bind, which is where the option takes effect.
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The address stays zero, which is INADDR_ANY, so broadcasts and datagrams to any local
    // address are heard.
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(7788);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
        close(m_listen);
        m_listen = -1;
    }
    m_send = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &from.sin_addr);
    if (bind(m_send, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
        close(m_send);
        m_send = -1;
    }
}

AppliancePeer::~AppliancePeer()
{
    Stop();
    if (m_listen >= 0)
        close(m_listen);
    if (m_send >= 0)
        close(m_send);
}

void AppliancePeer::Start()
{
    if (Listening())
        m_thread = std::thread([this] { Run(); });
}

void AppliancePeer::Stop()
{
    // The flag goes first, as join waits for Run() to see it. After the join the thread is no
    // longer joinable, so the second call, from the base destructor, does nothing more.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void AppliancePeer::Send(const void* data, std::size_t size, const sockaddr_in& to) const
{
    sendto(m_send, data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void AppliancePeer::Run()
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(120); // no test runs this long
    // Large enough for the biggest UDP datagram, so the size passed on is never a truncated one.
    std::vector<std::uint8_t> buffer(65536);
    while (!m_stop && steady_clock::now() < deadline) {
        pollfd p{m_listen, POLLIN, 0};
        // The 20 ms limit bounds how long an idle thread takes to notice m_stop; a timeout and an
        // error both go back to the loop test.
        if (poll(&p, 1, 20) <= 0)
            continue;
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        const ssize_t n = recvfrom(m_listen, buffer.data(), buffer.size(), 0,
                                   reinterpret_cast<sockaddr*>(&sender), &length);
        if (n < 0)
            continue;
        sender.sin_port = htons(7789);
        OnDatagram(buffer.data(), static_cast<std::size_t>(n), sender);
    }
}

FakePeer::FakePeer(std::string address, Answer answer)
    : AppliancePeer(address), m_answer(std::move(answer))
{
    Start();
}

FakePeer::~FakePeer()
{
    Stop();
}

std::vector<int> FakePeer::Received()
{
    std::lock_guard lock(m_mutex);
    return m_sizes;
}

std::vector<ServerSettings> FakePeer::Records()
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

void FakePeer::OnDatagram(const std::uint8_t* data, std::size_t size, const sockaddr_in& to)
{
    std::size_t record = 0; // how many records came before this one
    {
        // Held for the bookkeeping only: the strays below take a while, and Received() must not
        // wait for them.
        std::lock_guard lock(m_mutex);
        m_sizes.push_back(static_cast<int>(size));
        if (size != kServerSettingsSize)
            return;
        record = m_records.size();
        m_records.emplace_back().Receive(std::span(data, size));
    }
    // The terminating zero goes along, so "Daze_Zovaza_002:0" is sent as 18 bytes.
    const auto send = [&](const std::string& text) { Send(text.c_str(), text.size() + 1, to); };
    for (int i = 0; i < m_answer.strays && !Stopping(); ++i) {
        send(m_answer.strayText);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Counting from 0 and with two later results, records 1 and 2 take entries 0 and 1, and record
    // 3 falls back to result.
    if (record >= 1 && record - 1 < m_answer.laterResults.size())
        send(m_answer.laterResults[record - 1]);
    else if (m_answer.result)
        send(*m_answer.result);
}

std::string BytesOf(const ServerSettings& s)
{
    const auto b = s.Bytes();
    return std::string(b.begin(), b.end());
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void FinishTest::SetUp()
{
    KX20_REQUIRE_PRIVATE_NETWORK();
    m_dir = fs::temp_directory_path() /
            ("kx20-finish-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "work");
    m_oldCwd = fs::current_path();
    fs::current_path(m_dir / "work");
}

void FinishTest::TearDown()
{
    // The wizard goes first, then the working directory is left before the tree that holds it is
    // deleted.
    CloseWizard();
    if (!m_oldCwd.empty())
        fs::current_path(m_oldCwd);
    if (!m_dir.empty())
        fs::remove_all(m_dir);
}

std::string FinishTest::WritePackage(const fs::path& path, std::size_t size, char first)
{
    std::string bytes(size, '\0');
    // Byte 1 is 18 and byte 1024 is 14: the pattern repeats every 251 bytes, so neighbouring
    // blocks of 1024 differ and a swapped one would show.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 13 + 5) % 251);
    if (size > 0)
        bytes[0] = first;
    std::ofstream(path, std::ios::binary) << bytes;
    return bytes;
}

void FinishTest::OpenSheet(bool service, const std::string& broadcast,
                           std::optional<PretendedServer> pretended)
{
    theApp.ResetSharedState();
    PretendServerForTest(pretended);
    AfxSetCommandLine(service ? QStringLiteral("kx20-setup service")
                              : QStringLiteral("kx20-setup"));
    theApp.m_broadcastAddresses.clear();
    if (!broadcast.empty())
        theApp.m_broadcastAddresses = {broadcast};
    sheet = std::make_unique<CAllControlsSheet>(QStringLiteral("Pellory Setup"), nullptr, 0);
    sheet->ShowSheet();
}

void FinishTest::OpenPretended(bool service)
{
    theSettings.Clear();
    OpenSheet(service, "127.255.255.255", PretendedServer{});
    sheet->PressNext();
    sheet->PressNext();
    ASSERT_EQ(sheet->GetActiveIndex(),
              service ? int{ServicePage::Selection} : int{SetupPage::Host});
    theApp.m_nServerId = 3;
    theApp.m_nServerTag = 0;
    theApp.m_bAckedTransfer = 0;
    theApp.m_nServerAddress = inet_addr("127.0.0.2");
}

void FinishTest::ShowFinish()
{
    ASSERT_TRUE(sheet->SetActivePage(FinishIndex()));
    ASSERT_EQ(sheet->GetActivePage(), &Page());
}

void FinishTest::CloseWizard()
{
    sheet.reset();
    PretendServerForTest(std::nullopt);
    AfxSetCommandLine(QString());
    theApp.m_broadcastAddresses.clear();
}
