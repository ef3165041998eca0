// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared pieces of the finish page tests: answering fakes for the file dialog and the URL
// opener, an in-process peer that answers the settings message with chosen datagrams, and a
// fixture that runs a wizard in a temporary working directory.

#include <QString>
#include <QUrl>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/CAllControlsSheet.h"
#include "platform/Services.h"
#include "support/ModalHelpers.h"
#include "support/PretendedServer.h"

// Records the URLs the wizard opens.
class FakeUrl : public IUrlService {
public:
    FakeUrl() { Services::SetUrl(this); }
    ~FakeUrl() override { Services::SetUrl(nullptr); }
    FakeUrl(const FakeUrl&) = delete;
    FakeUrl& operator=(const FakeUrl&) = delete;

    bool Open(const QUrl& url) override
    {
        opened.push_back(url.toString());
        return browserOpens;
    }
    std::vector<QString> opened;
    bool browserOpens = true; // false: as on a machine without a browser
};

// A peer that acts as an appliance at `address`, on a thread of its own: it hears the
// wizard's broadcasts on port 7788 beside the emulator (SO_REUSEADDR) and answers from
// `address`. A derived class calls Start() at the end of its constructor and Stop() first in
// its destructor, so the thread never calls into a part-built or part-destroyed object.
class AppliancePeer {
public:
    AppliancePeer(const AppliancePeer&) = delete;
    AppliancePeer& operator=(const AppliancePeer&) = delete;

    bool Listening() const { return m_listen >= 0 && m_send >= 0; }

protected:
    explicit AppliancePeer(const std::string& address);
    virtual ~AppliancePeer(); // closes the sockets
    void Start();
    void Stop();
    bool Stopping() const { return m_stop; }
    // One datagram heard; `to` is its sender at the wizard's reply port 7789.
    virtual void OnDatagram(const std::uint8_t* data, std::size_t size, const sockaddr_in& to) = 0;
    void Send(const void* data, std::size_t size, const sockaddr_in& to) const;

private:
    void Run();

    int m_listen = -1;
    int m_send = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Answers each 592-byte record like an appliance at `address`: first `strays` copies of
// `strayText`, a millisecond apart, then `result` when there is one; the records after the
// first get `laterResults` in turn, and `result` once those are used up.
class FakePeer : public AppliancePeer {
public:
    struct Answer {
        int strays = 0;
        std::string strayText = "an unrelated datagram of text";
        std::optional<std::string> result;
        std::vector<std::string> laterResults = {};
    };

    FakePeer(std::string address, Answer answer);
    ~FakePeer() override;

    // Sizes of the datagrams received so far, in order.
    std::vector<int> Received();
    // The records received so far, in order.
    std::vector<ServerSettings> Records();

private:
    void OnDatagram(const std::uint8_t* data, std::size_t size, const sockaddr_in& to) override;

    Answer m_answer;
    std::mutex m_mutex;
    std::vector<int> m_sizes;
    std::vector<ServerSettings> m_records;
};

// Runs in a temporary working directory of its own (for "setup.pkg") with fakes for the
// message boxes, the file dialog and the URL opener.
class FinishTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file of `size` bytes beginning with `first`, the rest a counting pattern; its bytes.
    std::string WritePackage(const std::filesystem::path& path, std::size_t size, char first = '#');

    // A wizard of the mode whose server list pretends a logged-in appliance 3 at 127.0.0.2
    // (unacknowledged transfer), moved onto the page after the list.
    void OpenPretended(bool service);
    // A wizard of the mode on its welcome page, its requests sent to `broadcast` (the real
    // default when empty); the server list discovers unless `pretended` is given.
    void OpenSheet(bool service, const std::string& broadcast,
                   std::optional<PretendedServer> pretended = std::nullopt);
    // Makes the finish page current at once.
    void ShowFinish();
    void CloseWizard();
    CFinishPage& Page() { return sheet->m_finishPage; }
    int FinishIndex() const { return sheet->GetPageCount() - 1; }

    std::filesystem::path m_dir;
    std::filesystem::path m_oldCwd;
    FakeMessageBox boxes;
    FakeFileDialog files;
    FakeUrl urls;
    std::unique_ptr<CAllControlsSheet> sheet;
};

// The message of a successful apply, with its blanks (IDS_COMPLETE of the English table).
inline const QString kSuccess = QStringLiteral("          Complete !!!          ");
// A success message without what follows its first paragraph (a setup's adds the address of
// the administration page).
inline QString SuccessHead(const QString& text)
{
    return text.section(QStringLiteral("\n\n"), 0, 0);
}

std::string BytesOf(const ServerSettings& s);
std::string ReadBytes(const std::filesystem::path& path);
