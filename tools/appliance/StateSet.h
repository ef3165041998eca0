// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One appliance's state files, committed as one set: after a failure, or a kill at any point,
// whoever reads them by their names sees the files of one commit, never some of two.
//
//   gen-<id>-<n>/  a generation: the files of the set, each written once and never changed
//   current-<id>   a symbolic link to the current generation, switched by one rename
//   <name>         each file of the set at its own name: a symbolic link "current-<id>/<name>"
//
// A commit writes a new generation (the files it leaves as they were are hard links to the
// current generation's) and syncs it and the folder, points each name of the set at
// "current-<id>", then renames a new "current-<id>" over the old one and syncs the folder
// again; the previous generation is removed last. A failure before the switch removes the new
// generation; a failed sync after it switches back. Start-up removes what a kill left: every
// generation but the current one, and the temporary links.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A file of a set with its new content.
struct StateFile {
    std::string name;
    std::string bytes;
};

// The steps of a commit, in their order.
enum class CommitStep { Folder, Files, SyncFiles, Names, Switch, SyncSwitch, Cleanup };
// "folder", "files", "sync-files", "names", "switch", "sync-switch", "cleanup".
const char* CommitStepName(CommitStep step);
std::optional<CommitStep> CommitStepNamed(std::string_view name);

// For tests: called before each step of a commit with the files it replaces; false makes that
// step fail as an input/output error would.
using CommitHook = std::function<bool(CommitStep step, const std::vector<StateFile>& files)>;

class StateSet {
public:
    // The set of files `names` of appliance `serverId` in the folder `dirFd` (not taken).
    StateSet(int dirFd, std::int32_t serverId, std::vector<std::string> names);

    // Removes what an interrupted commit left and points every name of the current generation's
    // files at it. A folder of the earlier layout, with the files themselves at their names,
    // has them taken into a first generation. Problems are warnings on stderr.
    void Recover() const;
    // The content of `name` in the current generation when it is a plain file of at most
    // `maxSize` bytes. Nothing, with `why` empty, when the set has no such file; with the
    // reason when it cannot be read.
    std::optional<std::string> Read(const std::string& name, std::size_t maxSize,
                                    std::string& why) const;
    // Replaces `files` (all of them names of the set) and keeps the set's other files: all or
    // none. False with the reason in `error`.
    bool Commit(const std::vector<StateFile>& files, std::string& error,
                const CommitHook& hook = {}) const;

private:
    std::string GenerationName(std::int64_t n) const;
    std::string CurrentName() const;
    std::string LinkTarget(const std::string& name) const;
    // The generation "current-<id>" names, when it is a link to one that exists.
    std::optional<std::int64_t> Current() const;
    std::optional<std::int64_t> GenerationNumber(std::string_view name) const;
    bool IsOurLink(const std::string& name) const;
    // Makes `name` the link to its file in "current-<id>" (through a temporary link renamed over
    // it, so nothing at the name is ever followed). `wasAbsent`: nothing was there before.
    bool PointName(const std::string& name, bool& wasAbsent) const;
    // Renames a new "current-<id>" link to generation `n` over the old one; nothing: removes it.
    bool PointCurrent(std::optional<std::int64_t> n) const;
    void RemoveGeneration(const std::string& name) const;
    // The names of the files in generation folder `genFd`, in the order of the set.
    std::vector<std::string> FilesIn(int genFd) const;
    // Writes a commit. `adopting`: the names still hold the files themselves (the earlier
    // layout), so they become links only once the switch has made the same bytes current.
    bool Write(const std::vector<StateFile>& files, std::string& error, const CommitHook& hook,
               bool adopting) const;

    int m_dirFd;
    std::string m_id;
    std::vector<std::string> m_names;
};
