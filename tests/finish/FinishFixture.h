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
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/CAllControlsSheet.h"
#include "platform/Services.h"
#include "support/ModalHelpers.h"

struct FileDialogCall {
    QString filter;
    QString defaultExt;
};

// Records every open-file dialog and answers with the next queued path (cancel when none).
class FakeFileDialog : public IFileDialogService {
public:
    FakeFileDialog() { Services::SetFileDialog(this); }
    ~FakeFileDialog() override { Services::SetFileDialog(nullptr); }
    FakeFileDialog(const FakeFileDialog&) = delete;
    FakeFileDialog& operator=(const FakeFileDialog&) = delete;

    std::optional<QString> GetOpenFileName(QWidget*, const QString& filter,
                                           const QString& defaultExt) override;

    std::vector<FileDialogCall> calls;
    std::vector<std::optional<QString>> answers;
};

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
        return true;
    }
    std::vector<QString> opened;
};

// The two sockets of a peer that acts as an appliance at `address`: one that hears the
// wizard's broadcasts on port 7788 beside the emulator (SO_REUSEADDR), and one bound to
// `address` that answers from there. Either is -1 when it could not be made.
void OpenPeerSockets(const std::string& address, int& listen, int& send);

// Listens on port 7788 of the test's namespace like an appliance at `address`. It takes
// whatever arrives (counted by size) and answers each 592-byte record from `address`: first
// `strays` copies of `strayText`, a millisecond apart, then `result` when there is one.
class FakePeer {
public:
    struct Answer {
        int strays = 0;
        std::string strayText = "an unrelated datagram of text";
        std::optional<std::string> result;
    };

    FakePeer(std::string address, Answer answer);
    ~FakePeer(); // stops the thread
    FakePeer(const FakePeer&) = delete;
    FakePeer& operator=(const FakePeer&) = delete;

    bool Listening() const { return m_listen >= 0 && m_send >= 0; }
    // Sizes of the datagrams received so far, in order.
    std::vector<int> Received();

private:
    void Run();

    Answer m_answer;
    int m_listen = -1;
    int m_send = -1;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<int> m_sizes;
    std::thread m_thread;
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

std::string BytesOf(const ServerSettings& s);
std::string ReadBytes(const std::filesystem::path& path);
