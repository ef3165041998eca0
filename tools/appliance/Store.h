// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The state folder. Every file name is made here from the server id and a counter; nothing
// that arrives over the network ever becomes part of a path.
//   record-<id>.bin    the appliance's configuration after a setup (592 bytes)
//   received-<id>.bin  the last settings record received, whatever the operation
//   appliance-<id>.json what the appliance last received, decoded (passwords masked)
//   pkg-<id>-<n>.bin   the received packages, n counting from 1 (".part" while incomplete)
// The first three are one appliance's state set, committed whole (StateSet): at their names
// are links into the set's current generation.
//
// The folder is the user's alone: one the emulator makes is 0700, and an existing one is used
// only when it is owned by the user and writable by nobody else. Every file is created 0600 with
// O_EXCL (records hold the ISP, share and administrator passwords), no name is followed as a
// symbolic link, and no file is ever changed once written, so a reader never sees half a file
// and a failed write changes nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PackageFile.h"
#include "StateSet.h"
#include "protocol/ServerSettings.h"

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

    // The names of the appliance's state set.
    static std::vector<std::string> SetNames(std::int32_t serverId);

    // Makes the appliance's state set ready after whatever ended the last run (see
    // StateSet::Recover); warnings on stderr. Before LoadRecord and the first Commit.
    void Recover(std::int32_t serverId) const;
    // Replaces `files` of the appliance's state set, keeping its other files: all or none, and
    // a reader sees either the earlier set or the new one. False with the reason in `error`,
    // which names the file or step that failed.
    bool Commit(std::int32_t serverId, const std::vector<StateFile>& files,
                std::string& error) const;
    // For tests: sees every step of every commit first, and can fail it.
    void SetCommitHook(CommitHook hook) { m_hook = std::move(hook); }

    // A new package file under the next free number for this appliance; when none can be made,
    // a package that has failed, with the reason.
    PackageFile NewPackage(std::int32_t serverId) const;

private:
    // The largest package number in use for this appliance (0 for none). A name whose number
    // is out of range is ignored with a warning on stderr, once.
    std::int64_t LastPackageNumber(std::int32_t serverId) const;

    StateSet Set(std::int32_t serverId) const;

    std::filesystem::path m_dir;
    int m_dirFd = -1;
    CommitHook m_hook;
    mutable std::set<std::string> m_warned;
};
