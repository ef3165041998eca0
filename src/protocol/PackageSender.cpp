#include "protocol/PackageSender.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "protocol/CComm.h"
#include "protocol/Messages.h"

namespace {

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
    std::optional<off_t> Size() const
    {
        struct stat st {};
        if (fstat(m_fd, &st) != 0)
            return std::nullopt;
        return st.st_size;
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

// Sends one acknowledged chunk until the appliance acknowledges it, at most kChunkTries times.
bool SendAcknowledged(CComm& comm, const std::vector<std::uint8_t>& chunk, std::int32_t sequence,
                      const PackageSenderHooks& hooks)
{
    std::array<std::uint8_t, kResultReplySize + 1> reply{};
    for (int attempt = 0; attempt < kChunkTries; ++attempt) {
        if (Cancelled(hooks))
            return false;
        comm.Broadcast(chunk.data(), chunk.size());
        reply.fill(0);
        comm.WaitReply(reply.data(), static_cast<int>(kAckReplyMaxSize), kAckWaitMs);
        comm.EndExchange();
        if (AcknowledgesChunk(ReplyText(reply), sequence))
            return true;
    }
    return false;
}

} // namespace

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

    const std::optional<off_t> fileSize = file->Size();
    if (!fileSize) {
        Notify(hooks.warning, kFstatFailedText);
        return false;
    }
    // The size travels as a signed 32-bit value.
    if (*fileSize > std::numeric_limits<std::int32_t>::max()) {
        Notify(hooks.warning, kPackageTooLargeText);
        return false;
    }
    const auto size = static_cast<std::int32_t>(*fileSize);

    const auto header = BuildCommandHeader({PackageWord(job.serverId), job.serverTag, size});
    comm.Broadcast(header.data(), header.size());
    comm.EndExchange();

    std::array<std::uint8_t, kChunkPayloadSize> payload{};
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
        // The last chunk's bytes past the end of the file are zero.
        payload.fill(0);
        const ssize_t n = file->ReadFull(payload.data(), payload.size());
        if (n <= 0) {
            Notify(hooks.warning, kShortReadText);
            return false;
        }
        bytesRead += n;
        if (job.acked) {
            const auto chunk = BuildPackageChunk(payload, sequence);
            if (!SendAcknowledged(comm, chunk, sequence, hooks)) {
                if (!Cancelled(hooks))
                    Notify(hooks.warning, kNoAcknowledgementText);
                return false;
            }
            ++sequence;
        } else {
            const auto chunk = BuildPackageChunk(payload, std::nullopt);
            comm.Broadcast(chunk.data(), chunk.size());
            comm.EndExchange();
        }
    }
    if (!job.acked && hooks.advanceProgress)
        hooks.advanceProgress(90);
    return true;
}
