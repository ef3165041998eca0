// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ProfileFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Cause(const std::string& what, const std::string& path, int error)
{
    return what + " " + path + ": " + std::strerror(error);
}

// A descriptor closed on every way out.
class Fd {
public:
    // Takes ownership of the descriptor. A negative one from a failed open is accepted, and the
    // destructor leaves it alone.
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same number twice, and by then it could belong to another open file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    // Closes now; false (errno set) when the close reports an error.
    bool Close()
    {
        const int fd = m_fd;
        // Cleared before the close, so the destructor does not close again even when this close
        // fails.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

const char* TypeName(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "of another kind";
}

// Syncs the folder that holds `path`, so that a rename into it is on the disk. A file system
// that cannot sync a folder (EINVAL) keeps its names by other means.
bool SyncFolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0)
        return false;
    return ::fsync(fd.Get()) == 0 || errno == EINVAL;
}

bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        // A write may take only part of the text; the loop drops what was taken and offers the
        // rest. An interrupted call is repeated, and a result of 0 counts as failure so the loop
        // cannot spin forever.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::optional<std::string> ReadProfileFile(const std::string& path, std::string& error,
                                           const char* kind)
{
    // Non-blocking, so that opening a pipe without a writer returns at once; the type is
    // tested before anything is read.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
        error = Cause("cannot read", path, errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        error = Cause("cannot read", path, errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + " is not a regular file (" + TypeName(st.st_mode) + "): " + kind +
                " is read from a regular file only";
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = Cause("cannot read", path, errno);
            return std::nullopt;
        }
        if (n == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMaxProfileBytes) {
            error = path + " is larger than " + kind + " can be (1 MiB)";
            return std::nullopt;
        }
    }
}

bool WriteProfileFile(const std::string& path, std::string_view text, bool secret,
                      std::string& error)
{
    const mode_t mode = secret ? 0600 : 0666;
    std::string temporary;
    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        temporary = path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (raw < 0 && errno != EEXIST)
            break;
    }
    if (raw < 0) {
        error = Cause("cannot write", path, errno);
        return false;
    }
    Fd fd(raw);
    // The mode asked for, whatever the umask left of it.
    const bool written = (!secret || ::fchmod(fd.Get(), mode) == 0) && WriteAll(fd.Get(), text) &&
                         ::fsync(fd.Get()) == 0 && fd.Close() &&
                         ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        const int cause = errno;
        ::unlink(temporary.c_str());
        error = Cause("cannot write", path, cause);
        return false;
    }
    if (!SyncFolderOf(path)) {
        error = Cause("cannot sync the folder of", path, errno);
        return false;
    }
    return true;
}
