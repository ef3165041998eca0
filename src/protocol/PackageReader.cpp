// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/PackageReader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

FileIdentity::FileIdentity(const struct stat& st)
    : device(st.st_dev), inode(st.st_ino), size(st.st_size), modified(st.st_mtim),
      changed(st.st_ctim), links(st.st_nlink)
{
}

bool FileIdentity::SameContentAs(const FileIdentity& o) const
{
    const auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return device == o.device && inode == o.inode && size == o.size && same(modified, o.modified) &&
           (links != o.links || same(changed, o.changed));
}

PackageReader::PackageReader(const std::string& path)
    : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
{
    struct stat st {};
    if (m_fd >= 0 && (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)))
        m_bRegular = false;
}

void PackageReader::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool PackageReader::StartsWithHash()
{
    std::uint8_t first = 0;
    return IsRegular() && ReadFull(&first, 1) == 1 && first == '#';
}

ssize_t PackageReader::ReadFull(std::uint8_t* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        if (m_next == m_end && !Refill())
            return -1;
        if (m_next == m_end)
            break; // end of file
        const std::size_t n = std::min(size - done, m_end - m_next);
        std::copy_n(m_buffer.get() + m_next, n, data + done);
        m_next += n;
        done += n;
    }
    return static_cast<ssize_t>(done);
}

bool PackageReader::Rewind()
{
    m_next = m_end = 0;
    return lseek(m_fd, 0, SEEK_SET) == 0;
}

std::optional<FileIdentity> PackageReader::Identity() const
{
    struct stat st {};
    if (fstat(m_fd, &st) != 0)
        return std::nullopt;
    return FileIdentity(st);
}

bool PackageReader::ChangedSince(const FileIdentity& before) const
{
    const std::optional<FileIdentity> now = Identity();
    return !now || !now->SameContentAs(before);
}

bool PackageReader::Refill()
{
    m_next = m_end = 0;
    for (;;) {
        const ssize_t n = read(m_fd, m_buffer.get(), kBufferSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        m_end = static_cast<std::size_t>(n);
        return true;
    }
}
