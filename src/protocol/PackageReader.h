// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads a package file for its transfer: opened once, read in large blocks, and compared
// with what it was when it was opened, so that a file rewritten while it is sent is noticed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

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

    explicit FileIdentity(const struct stat& st);
    bool SameContentAs(const FileIdentity& o) const;
};

// Owns the descriptor of the package file: closed on every way out.
class PackageReader {
public:
    // O_NONBLOCK: opening a named pipe must not wait for a writer. Only a regular file is
    // kept open; anything else reads as not a package.
    explicit PackageReader(const std::string& path);
    ~PackageReader() { Close(); }
    PackageReader(const PackageReader&) = delete;
    PackageReader& operator=(const PackageReader&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    bool IsRegular() const { return m_bRegular; }
    void Close();
    // True when the file is regular and its first byte is '#'.
    bool StartsWithHash();
    // Reads up to `size` bytes, as many as the file still has; -1 on a read error. The file is
    // read 64 KiB at a time: one system call for 64 chunks.
    ssize_t ReadFull(std::uint8_t* data, std::size_t size);
    bool Rewind();
    std::optional<FileIdentity> Identity() const;
    // True when the file's content may differ from what `before` described.
    bool ChangedSince(const FileIdentity& before) const;

private:
    // Fills the buffer from the file; false on a read error (end of file leaves it empty).
    bool Refill();

    int m_fd;
    bool m_bRegular = true;
    // Only what a read brings is looked at: not cleared first.
    static constexpr std::size_t kBufferSize = 64 * 1024;
    std::unique_ptr<std::uint8_t[]> m_buffer{new std::uint8_t[kBufferSize]};
    std::size_t m_next = 0;
    std::size_t m_end = 0;
};
