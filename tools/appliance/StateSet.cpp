// SPDX-License-Identifier: GPL-3.0-or-later
#include "StateSet.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "SystemCalls.h"

namespace {

constexpr std::int64_t kMaxGeneration = std::numeric_limits<std::int64_t>::max() - 1;
// A file of the earlier layout larger than this is none of the emulator's.
constexpr std::size_t kMaxAdoptedSize = 1024 * 1024;

constexpr std::array kStepNames = {"folder", "files",       "sync-files", "names",
                                   "switch", "sync-switch", "cleanup"};

// A descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

int OpenFolder(int dirFd, const std::string& name)
{
    return openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The entries of folder `dirFd`, "." and ".." left out.
std::vector<std::string> Entries(int dirFd)
{
    std::vector<std::string> names;
    const int fd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        if (fd >= 0)
            close(fd);
        return names;
    }
    while (const dirent* e = readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    closedir(dir);
    return names;
}

bool IsPlainFile(int dirFd, const std::string& name)
{
    struct stat st {};
    return fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

bool WriteNew(int dirFd, const std::string& name, const std::string& bytes)
{
    const int fd =
        openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    const int error = errno;
    const bool closed = close(fd) == 0;
    if (!written)
        errno = error;
    return written && closed;
}

// Makes `name` in `dirFd` a symbolic link to `target` in one step: a link "<name>.new" renamed
// over whatever is there. False with errno set, and no temporary link left.
bool ReplaceLink(int dirFd, const std::string& name, const std::string& target)
{
    const std::string temp = name + ".new";
    unlinkat(dirFd, temp.c_str(), 0);
    if (symlinkat(target.c_str(), dirFd, temp.c_str()) != 0)
        return false;
    if (renameat(dirFd, temp.c_str(), dirFd, name.c_str()) != 0) {
        const int error = errno;
        unlinkat(dirFd, temp.c_str(), 0);
        errno = error;
        return false;
    }
    return true;
}

// The content of the plain file `name` in `dirFd`, read without following a link.
std::optional<std::string> ReadPlain(int dirFd, const std::string& name, std::size_t maxSize,
                                     std::string& why)
{
    why.clear();
    const Fd fd(openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) {
        if (errno != ENOENT)
            why = ErrnoText();
        return std::nullopt;
    }
    struct stat st {};
    if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a plain file";
        return std::nullopt;
    }
    if (static_cast<std::size_t>(st.st_size) > maxSize) {
        why = "larger than " + std::to_string(maxSize) + " bytes";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd.Get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            why = n == 0 ? "shorter than its size" : ErrnoText();
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
    }
    return bytes;
}

} // namespace

const char* CommitStepName(CommitStep step)
{
    return kStepNames[static_cast<std::size_t>(step)];
}

std::optional<CommitStep> CommitStepNamed(std::string_view name)
{
    for (std::size_t i = 0; i < kStepNames.size(); ++i) {
        if (name == kStepNames[i])
            return static_cast<CommitStep>(i);
    }
    return std::nullopt;
}

StateSet::StateSet(int dirFd, std::int32_t serverId, std::vector<std::string> names)
    : m_dirFd(dirFd), m_id(std::to_string(serverId)), m_names(std::move(names))
{
}

std::string StateSet::GenerationName(std::int64_t n) const
{
    return "gen-" + m_id + "-" + std::to_string(n);
}

std::string StateSet::CurrentName() const
{
    return "current-" + m_id;
}

std::string StateSet::LinkTarget(const std::string& name) const
{
    return CurrentName() + "/" + name;
}

std::optional<std::int64_t> StateSet::GenerationNumber(std::string_view name) const
{
    const std::string prefix = "gen-" + m_id + "-";
    if (!name.starts_with(prefix))
        return std::nullopt;
    const std::string_view rest = name.substr(prefix.size());
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (ec != std::errc() || end != rest.data() + rest.size() || n < 1 || n > kMaxGeneration)
        return std::nullopt;
    return n;
}

std::optional<std::int64_t> StateSet::Current() const
{
    std::array<char, PATH_MAX> target{};
    const ssize_t n = readlinkat(m_dirFd, CurrentName().c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
        return std::nullopt;
    const std::string name(target.data(), static_cast<std::size_t>(n));
    const std::optional<std::int64_t> generation = GenerationNumber(name);
    struct stat st {};
    if (!generation || fstatat(m_dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(st.st_mode))
        return std::nullopt;
    return generation;
}

bool StateSet::IsOurLink(const std::string& name) const
{
    const std::string want = LinkTarget(name);
    std::array<char, PATH_MAX> target{};
    const ssize_t n = readlinkat(m_dirFd, name.c_str(), target.data(), target.size());
    return n == static_cast<ssize_t>(want.size()) &&
           want.compare(0, want.size(), target.data(), want.size()) == 0;
}

bool StateSet::PointName(const std::string& name, bool& wasAbsent) const
{
    struct stat st {};
    wasAbsent = fstatat(m_dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    if (!wasAbsent && IsOurLink(name))
        return true;
    return ReplaceLink(m_dirFd, name, LinkTarget(name));
}

bool StateSet::PointCurrent(std::optional<std::int64_t> n) const
{
    const std::string current = CurrentName();
    if (!n)
        return unlinkat(m_dirFd, current.c_str(), 0) == 0 || errno == ENOENT;
    return ReplaceLink(m_dirFd, current, GenerationName(*n));
}

void StateSet::RemoveGeneration(const std::string& name) const
{
    // A generation holds only the set's files.
    const Fd fd(OpenFolder(m_dirFd, name));
    if (fd.Valid()) {
        for (const std::string& file : Entries(fd.Get()))
            unlinkat(fd.Get(), file.c_str(), 0);
    }
    unlinkat(m_dirFd, name.c_str(), AT_REMOVEDIR);
}

std::vector<std::string> StateSet::FilesIn(int genFd) const
{
    std::vector<std::string> present;
    for (const std::string& name : m_names) {
        if (IsPlainFile(genFd, name))
            present.push_back(name);
    }
    return present;
}

void StateSet::Recover() const
{
    // One look at the folder: only what is there is examined.
    const std::vector<std::string> entries = Entries(m_dirFd);
    const auto there = [&](const std::string& name) {
        return std::ranges::find(entries, name) != entries.end();
    };
    for (const std::string& name : entries) {
        if (name == CurrentName() + ".new" ||
            (name.ends_with(".new") &&
             std::ranges::find(m_names, name.substr(0, name.size() - 4)) != m_names.end()))
            unlinkat(m_dirFd, name.c_str(), 0);
    }
    const std::optional<std::int64_t> current = there(CurrentName()) ? Current() : std::nullopt;
    if (!current && there(CurrentName()))
        Warn(CurrentName() + " ignored: not a link to a generation of appliance " + m_id);
    for (const std::string& entry : entries) {
        if (const std::optional<std::int64_t> n = GenerationNumber(entry); n && n != current)
            RemoveGeneration(entry);
    }
    if (current) {
        const Fd gen(OpenFolder(m_dirFd, GenerationName(*current)));
        const std::vector<std::string> present = gen.Valid() ? FilesIn(gen.Get()) : m_names;
        for (const std::string& name : m_names) {
            bool wasAbsent = false;
            if (std::ranges::find(present, name) == present.end()) {
                if (there(name) && IsOurLink(name))
                    unlinkat(m_dirFd, name.c_str(), 0); // left by a commit that did not finish
            } else if (!PointName(name, wasAbsent)) {
                Warn("cannot point " + name + " at " + CurrentName() + ": " + ErrnoText());
            }
        }
        return;
    }
    // No generation yet: the files themselves at their names (the earlier layout) become the
    // first one.
    std::vector<StateFile> adopted;
    for (const std::string& name : m_names) {
        if (!there(name))
            continue;
        if (IsOurLink(name)) {
            unlinkat(m_dirFd, name.c_str(), 0);
            continue;
        }
        std::string why;
        if (std::optional<std::string> bytes = ReadPlain(m_dirFd, name, kMaxAdoptedSize, why))
            adopted.push_back({name, std::move(*bytes)});
        else if (!why.empty())
            Warn(name + " ignored: " + why);
    }
    std::string error;
    if (!adopted.empty() && !Write(adopted, error, {}, true))
        Warn("the files of the earlier layout stay as they are: " + error);
}

std::optional<std::string> StateSet::Read(const std::string& name, std::size_t maxSize,
                                          std::string& why) const
{
    why.clear();
    const std::optional<std::int64_t> current = Current();
    if (!current)
        return std::nullopt;
    const Fd gen(OpenFolder(m_dirFd, GenerationName(*current)));
    if (!gen.Valid()) {
        why = ErrnoText();
        return std::nullopt;
    }
    return ReadPlain(gen.Get(), name, maxSize, why);
}

bool StateSet::Commit(const std::vector<StateFile>& files, std::string& error,
                      const CommitHook& hook) const
{
    return Write(files, error, hook, false);
}

bool StateSet::Write(const std::vector<StateFile>& files, std::string& error,
                     const CommitHook& hook, bool adopting) const
{
    const std::optional<std::int64_t> current = Current();
    if (current == kMaxGeneration) {
        error = "no free generation number after " + GenerationName(*current);
        return false;
    }
    const std::string gen = GenerationName(current.value_or(0) + 1);
    // Each step is offered to the test hook first; a refusal stands for an input/output error.
    const auto step = [&](CommitStep s) {
        if (!hook || hook(s, files))
            return true;
        errno = EIO;
        return false;
    };
    std::vector<std::string> created; // names that were free before this commit
    const auto undo = [&](const std::string& why) {
        error = why;
        for (const std::string& name : created)
            unlinkat(m_dirFd, name.c_str(), 0);
        RemoveGeneration(gen);
        return false;
    };

    if (!step(CommitStep::Folder))
        return undo("cannot create " + gen + ": " + ErrnoText());
    if (mkdirat(m_dirFd, gen.c_str(), 0700) != 0 && errno == EEXIST) {
        RemoveGeneration(gen); // left by a commit whose clean-up failed: never current
        mkdirat(m_dirFd, gen.c_str(), 0700);
    }
    const Fd genFd(OpenFolder(m_dirFd, gen));
    if (!genFd.Valid())
        return undo("cannot create " + gen + ": " + ErrnoText());

    if (!step(CommitStep::Files))
        return undo("cannot write " + gen + ": " + ErrnoText());
    const Fd currentFd(current ? OpenFolder(m_dirFd, GenerationName(*current)) : -1);
    for (const std::string& name : m_names) {
        const auto file =
            std::ranges::find_if(files, [&](const StateFile& f) { return f.name == name; });
        if (file != files.end()) {
            if (!WriteNew(genFd.Get(), name, file->bytes))
                return undo("cannot write " + name + ": " + ErrnoText());
        } else if (currentFd.Valid() && IsPlainFile(currentFd.Get(), name) &&
                   linkat(currentFd.Get(), name.c_str(), genFd.Get(), name.c_str(), 0) != 0) {
            return undo("cannot keep " + name + " in " + gen + ": " + ErrnoText());
        }
    }

    if (!step(CommitStep::SyncFiles) || fsync(genFd.Get()) != 0 || fsync(m_dirFd) != 0)
        return undo("cannot sync " + gen + ": " + ErrnoText());

    const std::vector<std::string> present = FilesIn(genFd.Get());
    // A name pointed at "current-<id>" before the switch shows the file of the current
    // generation, or none, as it did before.
    if (!adopting) {
        if (!step(CommitStep::Names))
            return undo("cannot point the names at " + CurrentName() + ": " + ErrnoText());
        for (const std::string& name : present) {
            bool wasAbsent = false;
            if (!PointName(name, wasAbsent))
                return undo("cannot point " + name + " at " + CurrentName() + ": " + ErrnoText());
            if (wasAbsent)
                created.push_back(name);
        }
    }

    if (!step(CommitStep::Switch) || !PointCurrent(current.value_or(0) + 1))
        return undo("cannot switch " + CurrentName() + " to " + gen + ": " + ErrnoText());

    if (!step(CommitStep::SyncSwitch) || fsync(m_dirFd) != 0) {
        std::string why = "cannot sync the state folder: " + ErrnoText();
        if (PointCurrent(current))
            return undo(why + "; the files of the last commit are back");
        // The new files stay current: nothing more may be removed.
        error = why + "; the files of the last commit could not be put back: " + ErrnoText();
        return false;
    }

    if (adopting) {
        // The names hold the same bytes as the new generation: which one a reader sees makes
        // no difference.
        for (const std::string& name : present) {
            bool wasAbsent = false;
            if (!PointName(name, wasAbsent))
                Warn("cannot point " + name + " at " + CurrentName() + ": " + ErrnoText());
        }
    }
    // What is left here is removed at the next start.
    if (current && step(CommitStep::Cleanup))
        RemoveGeneration(GenerationName(*current));
    return true;
}
