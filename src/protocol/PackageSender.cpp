// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/PackageSender.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <limits>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

#include "protocol/CComm.h"
#include "protocol/Messages.h"
#include "protocol/TimeScale.h"

namespace {

using Clock = std::chrono::steady_clock;

// What identifies the content of an open file. A change of the status time alone counts only
// when the number of links stayed the same: removing or renaming the file changes both, and
// leaves what was opened as it was.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    nlink_t links = 0;

    explicit FileIdentity(const struct stat& st)
        : device(st.st_dev), inode(st.st_ino), size(st.st_size), modified(st.st_mtim),
          changed(st.st_ctim), links(st.st_nlink)
    {
    }
    bool SameContentAs(const FileIdentity& o) const
    {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == o.device && inode == o.inode && size == o.size &&
               same(modified, o.modified) && (links != o.links || same(changed, o.changed));
    }
};

// Owns the descriptor of the package file: closed on every way out.
class PackageFile {
public:
    // O_NONBLOCK: opening a named pipe must not wait for a writer. Only a regular file is
    // kept open; anything else reads as not a package.
    explicit PackageFile(const std::string& path)
        : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
        struct stat st {};
        if (m_fd >= 0 && (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)))
            m_bRegular = false;
    }
    ~PackageFile() { Close(); }
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    bool IsRegular() const { return m_bRegular; }
    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }
    // Reads up to `size` bytes, as many as the file still has; -1 on a read error. The file is
    // read 64 KiB at a time: one system call for 64 chunks.
    ssize_t ReadFull(std::uint8_t* data, size_t size)
    {
        size_t done = 0;
        while (done < size) {
            if (m_next == m_end && !Refill())
                return -1;
            if (m_next == m_end)
                break; // end of file
            const size_t n = std::min(size - done, m_end - m_next);
            std::copy_n(m_buffer.data() + m_next, n, data + done);
            m_next += n;
            done += n;
        }
        return static_cast<ssize_t>(done);
    }
    bool Rewind()
    {
        m_next = m_end = 0;
        return lseek(m_fd, 0, SEEK_SET) == 0;
    }
    std::optional<FileIdentity> Identity() const
    {
        struct stat st {};
        if (fstat(m_fd, &st) != 0)
            return std::nullopt;
        return FileIdentity(st);
    }
    // True when the file's content may differ from what `before` described.
    bool ChangedSince(const FileIdentity& before) const
    {
        const std::optional<FileIdentity> now = Identity();
        return !now || !now->SameContentAs(before);
    }

private:
    // Fills the buffer from the file; false on a read error (end of file leaves it empty).
    bool Refill()
    {
        m_next = m_end = 0;
        for (;;) {
            const ssize_t n = read(m_fd, m_buffer.data(), m_buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            m_end = static_cast<size_t>(n);
            return true;
        }
    }

    int m_fd;
    bool m_bRegular = true;
    std::vector<std::uint8_t> m_buffer = std::vector<std::uint8_t>(64 * 1024);
    size_t m_next = 0;
    size_t m_end = 0;
};

bool StartsWithHash(PackageFile& file)
{
    std::uint8_t first = 0;
    return file.IsRegular() && file.ReadFull(&first, 1) == 1 && first == '#';
}

void Notify(const std::function<void(const std::string&)>& f, const std::string& text)
{
    if (f)
        f(text);
}

bool Cancelled(const PackageSenderHooks& hooks)
{
    return hooks.cancelled && hooks.cancelled();
}

// Ends the transport's exchange on every way out of the transfer.
class ExchangeScope {
public:
    explicit ExchangeScope(CComm& comm) : m_comm(comm) {}
    ~ExchangeScope() { m_comm.EndExchange(); }
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;

private:
    CComm& m_comm;
};

// Sends one acknowledged chunk until the appliance acknowledges it: at most kChunkTries tries,
// each a send and a wait of kAckWaitMs. The transfer's one reply socket also brings late copies
// of earlier answers and answers of other hosts at the appliance's address; whatever is not
// this chunk's acknowledgement ("RSFail", another number) brings the chunk again at once, but
// only once in a try: a stream of them neither uses up the tries nor multiplies the traffic.
bool SendAcknowledged(CComm& comm, std::span<const std::uint8_t> chunk, std::int32_t sequence,
                      const PackageSenderHooks& hooks)
{
    std::array<std::uint8_t, kResultReplySize + 1> reply{};
    const auto tryLength = std::chrono::milliseconds(ScaledTimeoutMs(kAckWaitMs));
    for (int attempt = 0; attempt < kChunkTries; ++attempt) {
        if (Cancelled(hooks))
            return false;
        comm.BroadcastInExchange(chunk.data(), chunk.size());
        const Clock::time_point end = Clock::now() + tryLength;
        bool resent = false;
        for (;;) {
            reply.fill(0);
            if (comm.WaitReplyUntil(reply.data(), static_cast<int>(kAckReplyMaxSize), end) != 0)
                break; // the try is over
            if (AcknowledgesChunk(ReplyText(reply), sequence))
                return true;
            if (!resent) {
                resent = true;
                comm.BroadcastInExchange(chunk.data(), chunk.size());
            }
        }
    }
    return false;
}

} // namespace

bool SendsPackage(std::int32_t operation)
{
    return operation == kOpSetup || operation == kOpDiskService || operation == kOpFirmwareUpdate;
}

bool SendPackage(CComm& comm, PackageJob& job, const PackageSenderHooks& hooks)
{
    // The file must open, be a regular file (not a folder, pipe or device) and begin with
    // '#'. A file picked in the dialog is accepted but sent only by the next press of Finish.
    std::optional<PackageFile> file;
    for (int attempt = 0;; ++attempt) {
        file.emplace(job.path);
        if (file->IsOpen() && StartsWithHash(*file)) {
            if (attempt > 0)
                return false;
            if (file->Rewind())
                break;
            Notify(hooks.warning, kShortReadText);
            return false;
        }
        const bool opened = file->IsOpen();
        file->Close();
        Notify(hooks.warning, opened ? kInvalidPackageText : kMissingPackageText);
        if (attempt > 2)
            return false;
        if (hooks.choosePackage) {
            if (std::optional<std::string> chosen = hooks.choosePackage()) {
                job.path = *chosen;
                job.packageChosen = true;
            }
        }
    }

    const std::optional<FileIdentity> opened = file->Identity();
    if (!opened) {
        Notify(hooks.warning, kFstatFailedText);
        return false;
    }
    // The size travels as a signed 32-bit value.
    if (opened->size > std::numeric_limits<std::int32_t>::max()) {
        Notify(hooks.warning, kPackageTooLargeText);
        return false;
    }
    const auto size = static_cast<std::int32_t>(opened->size);

    // An acknowledged transfer keeps the header's reply socket to its last chunk; without
    // acknowledgements every datagram is an exchange of its own.
    const auto header = BuildCommandHeader({PackageWord(job.serverId), job.serverTag, size});
    comm.Broadcast(header.data(), header.size());
    const ExchangeScope exchange(comm);
    if (job.acked)
        comm.BeginRun();
    else
        comm.EndExchange();

    // Each chunk is built where its payload is read.
    std::array<std::uint8_t, kAckedChunkSize> chunk{};
    const std::span<std::uint8_t, kChunkPayloadSize> payload(chunk.data(), kChunkPayloadSize);
    std::int64_t bytesRead = 0;
    int lastShown = 0;
    std::int32_t sequence = 1;
    while (bytesRead < size) {
        if (job.acked) {
            const int p = static_cast<int>(90 * bytesRead / size);
            if (p > lastShown) {
                lastShown = p;
                if (hooks.setProgress)
                    hooks.setProgress(p);
            }
            if (hooks.sentBytes)
                hooks.sentBytes(bytesRead, size);
            if (hooks.pumpEvents)
                hooks.pumpEvents();
        }
        if (Cancelled(hooks))
            return false;
        const ssize_t n = file->ReadFull(payload.data(), payload.size());
        if (n <= 0) {
            // A file that shrank: the user learns it changed, not only that it ended early.
            Notify(hooks.warning,
                   file->ChangedSince(*opened) ? kPackageChangedText : kShortReadText);
            return false;
        }
        // The last chunk's bytes past the end of the file are zero.
        std::fill(payload.begin() + n, payload.end(), 0);
        bytesRead += n;
        if (job.acked) {
            if (!SendAcknowledged(comm, FinishPackageChunk(chunk, sequence), sequence, hooks)) {
                if (!Cancelled(hooks))
                    Notify(hooks.warning, kNoAcknowledgementText);
                return false;
            }
            ++sequence;
        } else {
            const std::span<const std::uint8_t> datagram = FinishPackageChunk(chunk, std::nullopt);
            comm.Broadcast(datagram.data(), datagram.size());
            comm.EndExchange();
        }
    }
    // Rewritten or grown while it was sent: what arrived is a mix the appliance must not apply.
    if (file->ChangedSince(*opened)) {
        Notify(hooks.warning, kPackageChangedText);
        return false;
    }
    if (!job.acked && hooks.advanceProgress)
        hooks.advanceProgress(90);
    return true;
}
