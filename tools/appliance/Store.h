// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The state folder. Every file name is made here from the server id and a counter; nothing
// that arrives over the network ever becomes part of a path.
//   record-<id>.bin    the appliance's configuration after a setup (592 bytes)
//   received-<id>.bin  the last settings record received, whatever the operation
//   appliance-<id>.json what the appliance last received, decoded (passwords masked)
//   pkg-<id>-<n>.bin   the received packages, n counting from 1 (".part" while incomplete)
//
// The folder is the user's alone: one the emulator makes is 0700, and an existing one is used
// only when it is owned by the user and writable by nobody else. Every file is created 0600 with
// O_EXCL (records hold the ISP, share and administrator passwords), no name is followed as a
// symbolic link, and a file is replaced only by renaming a complete, synced temporary file over
// it, so a reader never sees half a file and a failed write changes nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

#include "protocol/ServerSettings.h"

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
    void Close();
    void Failed(const std::string& what);

    int m_dirFd = -1;
    std::string m_final;
    int m_fd = -1;
    std::string m_error;
    static constexpr std::size_t kFlushSize = 64 * 1024;
    // Chunks are gathered and written kFlushSize bytes at a time (the stream writes a chunk-sized
    // block straight through, one system call each).
    std::vector<char> m_pending;
    // Written bytes are handed to the disk kWritebackSize at a time while the package still
    // comes in, so the sync before the last acknowledgement has little left to wait for.
    static constexpr off_t kWritebackSize = 1024 * 1024;
    off_t m_written = 0;
    off_t m_handedToDisk = 0;
};

// A file to be written with others, all or none.
struct StateFile {
    std::string name;
    std::string bytes;
};

class Store {
public:
    // Uses `dir`, creating it 0700 when missing. Throws std::runtime_error with the reason when
    // it cannot be made or opened, is a symbolic link, belongs to another user or may be written
    // by its group or others.
    explicit Store(std::filesystem::path dir);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::filesystem::path& Dir() const { return m_dir; }

    static std::string RecordName(std::int32_t serverId);
    static std::string ReceivedName(std::int32_t serverId);
    static std::string StateName(std::int32_t serverId);

    // The configuration saved by an earlier setup, if any. A file of the wrong size, or one
    // that is not a plain file, is ignored with a warning on stderr.
    std::optional<ServerSettings> LoadRecord(std::int32_t serverId) const;

    // Writes every file or none: each to a temporary file of its own (mkstemp) that is synced,
    // and only once all are written are they renamed over their names; then the folder is
    // synced. A failure to create or write (a full disk) changes nothing. A rename that fails
    // after earlier ones, or the folder's sync, leaves the files renamed before it in place.
    // No temporary file is left, and `error` says which file failed and why.
    bool WriteFiles(const std::vector<StateFile>& files, std::string& error) const;

    // A new package file under the next free number for this appliance; when none can be made,
    // a package that has failed, with the reason.
    PackageFile NewPackage(std::int32_t serverId) const;

private:
    // The largest package number in use for this appliance (0 for none). A name whose number
    // is out of range is ignored with a warning on stderr, once.
    std::int64_t LastPackageNumber(std::int32_t serverId) const;

    std::filesystem::path m_dir;
    int m_dirFd = -1;
    mutable std::set<std::string> m_warned;
};
