// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <sys/types.h>

// A package being written to the state folder under its ".part" name.
class PackageFile {
public:
    PackageFile() = default;
    // Takes `fd`, the open ".part" file in the folder `dirFd` (not taken); with `fd` -1 the
    // package has failed from the start, for the reason `error`.
    PackageFile(int dirFd, std::string finalName, int fd, std::string error);
    ~PackageFile();
    PackageFile(PackageFile&& other) noexcept;
    PackageFile& operator=(PackageFile&& other) noexcept;
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;

    // False once a write failed: from then on the package can no longer be stored.
    bool Write(std::span<const std::uint8_t> bytes);
    // Adds `bytes` to what is pending when that needs no write to the file yet; false, with
    // nothing done, when it would need one or the package has failed.
    bool Append(std::span<const std::uint8_t> bytes);
    // Writes what is pending, syncs and closes the file, then gives it its final name (never
    // over another file) and syncs the folder. False when any step failed: the file keeps its
    // ".part" name.
    bool Finish();
    // Writes what is pending and closes the file, leaving it under its ".part" name.
    void Abandon();
    // Why the package cannot be stored; empty while it can.
    const std::string& Error() const { return m_error; }
    const std::string& FileName() const { return m_final; }
    std::string PartName() const { return m_final + ".part"; }

private:
    bool Flush();
    // Adds `bytes` to what is pending; they fit.
    void Gather(std::span<const std::uint8_t> bytes);
    void Close();
    void Failed(const std::string& what);

    int m_dirFd = -1;
    std::string m_final;
    int m_fd = -1;
    std::string m_error;
    static constexpr std::size_t kFlushSize = 64 * 1024;
    // Chunks are gathered and written kFlushSize bytes at a time (the stream writes a chunk-sized
    // block straight through, one system call each). Made on the first write and kept to the
    // end: a chunk is one copy into it.
    std::unique_ptr<char[]> m_pending;
    std::size_t m_pendingSize = 0;
    // Written bytes are handed to the disk kWritebackSize at a time while the package still
    // comes in, so the sync before the last acknowledgement has little left to wait for.
    static constexpr off_t kWritebackSize = 1024 * 1024;
    off_t m_written = 0;
    off_t m_handedToDisk = 0;
};
