// SPDX-License-Identifier: GPL-3.0-or-later
#include "PackageFile.h"

#include <cstdio>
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
      m_written(other.m_written), m_handedToDisk(other.m_handedToDisk)
{
    other.m_fd = -1;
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
        m_written = other.m_written;
        m_handedToDisk = other.m_handedToDisk;
        other.m_fd = -1;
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
    if (!m_error.empty())
        return false;
    // As chars: a copy of the block, not a conversion byte by byte.
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    m_pending.insert(m_pending.end(), chars, chars + bytes.size());
    return m_pending.size() < kFlushSize || Flush();
}

bool PackageFile::Append(std::span<const std::uint8_t> bytes)
{
    if (!m_error.empty() || m_pending.size() + bytes.size() >= kFlushSize)
        return false;
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    m_pending.insert(m_pending.end(), chars, chars + bytes.size());
    return true;
}

bool PackageFile::Flush()
{
    if (m_error.empty() && !m_pending.empty()) {
        if (m_fd < 0 || !WriteAll(m_fd, m_pending.data(), m_pending.size()))
            Failed("write");
        else
            m_written += static_cast<off_t>(m_pending.size());
    }
    m_pending.clear();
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
