// SPDX-License-Identifier: GPL-3.0-or-later
#include "PackageFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "SystemCalls.h"

PackageFile::PackageFile(int dirFd, std::string finalName, int fd, std::string error)
    : m_dirFd(dirFd), m_final(std::move(finalName)), m_fd(fd), m_error(std::move(error))
{
}

PackageFile::~PackageFile()
{
    Close();
}

PackageFile::PackageFile(PackageFile&& other) noexcept
    : m_dirFd(other.m_dirFd), m_final(std::move(other.m_final)), m_fd(other.m_fd),
      m_error(std::move(other.m_error)), m_pending(std::move(other.m_pending)),
      m_pendingSize(other.m_pendingSize), m_written(other.m_written),
      m_handedToDisk(other.m_handedToDisk)
{
    other.m_fd = -1;
    other.m_pendingSize = 0;
}

PackageFile& PackageFile::operator=(PackageFile&& other) noexcept
{
    if (this != &other) {
        Close();
        m_dirFd = other.m_dirFd;
        m_final = std::move(other.m_final);
        m_fd = other.m_fd;
        m_error = std::move(other.m_error);
        m_pending = std::move(other.m_pending);
        m_pendingSize = other.m_pendingSize;
        m_written = other.m_written;
        m_handedToDisk = other.m_handedToDisk;
        other.m_fd = -1;
        other.m_pendingSize = 0;
    }
    return *this;
}

void PackageFile::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

void PackageFile::Failed(const std::string& what)
{
    if (m_error.empty())
        m_error = "cannot " + what + " " + PartName() + ": " + ErrnoText();
}

bool PackageFile::Write(std::span<const std::uint8_t> bytes)
{
    while (m_error.empty()) {
        const std::size_t n = std::min(bytes.size(), kFlushSize - m_pendingSize);
        Gather(bytes.first(n));
        bytes = bytes.subspan(n);
        if (m_pendingSize == kFlushSize)
            Flush();
        if (bytes.empty())
            return m_error.empty();
    }
    return false;
}

bool PackageFile::Append(std::span<const std::uint8_t> bytes)
{
    if (!m_error.empty() || m_pendingSize + bytes.size() >= kFlushSize)
        return false;
    Gather(bytes);
    return true;
}

void PackageFile::Gather(std::span<const std::uint8_t> bytes)
{
    if (!m_pending)
        m_pending.reset(new char[kFlushSize]);
    std::memcpy(m_pending.get() + m_pendingSize, bytes.data(), bytes.size());
    m_pendingSize += bytes.size();
}

bool PackageFile::Flush()
{
    if (m_error.empty() && m_pendingSize > 0) {
        if (m_fd < 0 || !WriteAll(m_fd, m_pending.get(), m_pendingSize))
            Failed("write");
        else
            m_written += static_cast<off_t>(m_pendingSize);
    }
    m_pendingSize = 0;
    if (m_error.empty() && m_written - m_handedToDisk >= kWritebackSize) {
        // Only starts the disk's writing; the sync in Finish still decides, and reports any
        // error of it, so the result of this call can be left aside.
        sync_file_range(m_fd, m_handedToDisk, m_written - m_handedToDisk, SYNC_FILE_RANGE_WRITE);
        m_handedToDisk = m_written;
    }
    return m_error.empty();
}

bool PackageFile::Finish()
{
    if (!Flush())
        return false;
    if (fsync(m_fd) != 0)
        Failed("sync");
    if (close(m_fd) != 0)
        Failed("close");
    m_fd = -1;
    if (!m_error.empty())
        return false;
    // Never over a file of the same name that appeared meanwhile.
    if (renameat2(m_dirFd, PartName().c_str(), m_dirFd, m_final.c_str(), RENAME_NOREPLACE) != 0) {
        Failed("rename");
        return false;
    }
    if (fsync(m_dirFd) != 0) {
        m_error = "cannot sync the state folder after " + m_final + ": " + ErrnoText();
        return false;
    }
    return true;
}

void PackageFile::Abandon()
{
    Flush();
    Close();
}
