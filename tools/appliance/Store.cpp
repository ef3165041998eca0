// SPDX-License-Identifier: GPL-3.0-or-later
#include "Store.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "SystemCalls.h"

namespace fs = std::filesystem;

namespace {

// Package numbers are counted in 64 bits; the last one leaves room for its successor.
constexpr std::int64_t kMaxPackageNumber = std::numeric_limits<std::int64_t>::max() - 1;
// New package names tried when one is taken meanwhile.
constexpr int kPackageNameTries = 100;

std::string Id(std::int32_t serverId)
{
    return std::to_string(serverId);
}

// "pkg-<id>-" followed by the number and ".bin" or ".bin.part": the number, or nothing for
// another name. `outOfRange`: the name has that form but its number does not fit.
std::optional<std::int64_t> PackageNumber(std::string_view name, std::string_view prefix,
                                          bool& outOfRange)
{
    outOfRange = false;
    if (!name.starts_with(prefix))
        return std::nullopt;
    const std::string_view rest = name.substr(prefix.size());
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // from_chars moves its end past all the digits even when the number overflows, so the suffix
    // can be checked before the range. "12.bin.part" leaves ".bin.part"; "12x.bin" leaves "x.bin"
    // and is another name.
    const std::string_view suffix = rest.substr(static_cast<std::size_t>(end - rest.data()));
    if (end == rest.data() || (suffix != ".bin" && suffix != ".bin.part"))
        return std::nullopt;
    // Zero and negative numbers count as out of range too: "-5.bin" parses as -5 and sets the
    // flag.
    if (ec == std::errc::result_out_of_range || n < 1 || n > kMaxPackageNumber) {
        outOfRange = true;
        return std::nullopt;
    }
    return n;
}

// `path` without the slashes at its end (a trailing slash would follow a symbolic link).
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

Store::Store(fs::path dir) : m_dir(WithoutTrailingSlash(dir.string()))
{
    const std::string where = "state folder " + m_dir.string();
    std::error_code ec;
    if (m_dir.has_parent_path())
        fs::create_directories(m_dir.parent_path(), ec);
    // Made here: its owner's alone. An existing one is checked below.
    if (mkdir(m_dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error(where + " cannot be created: " + ErrnoText());
    struct stat st {};
    if (lstat(m_dir.c_str(), &st) != 0)
        throw std::runtime_error(where + " cannot be examined: " + ErrnoText());
    if (S_ISLNK(st.st_mode))
        throw std::runtime_error(where + " is a symbolic link: give the folder itself");
    if (!S_ISDIR(st.st_mode))
        throw std::runtime_error(where + " is not a folder");
    m_dirFd = open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_dirFd < 0 || fstat(m_dirFd, &st) != 0)
        throw std::runtime_error(where + " cannot be opened: " + ErrnoText());
    if (st.st_uid != geteuid()) {
        close(m_dirFd);
        throw std::runtime_error(where + " belongs to user " + std::to_string(st.st_uid) +
                                 ", not to this user (" + std::to_string(geteuid()) +
                                 "): use a folder of your own");
    }
    if ((st.st_mode & 022) != 0) {
        close(m_dirFd);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        throw std::runtime_error(where + " may be written by its group or others (mode " + mode +
                                 "): use a folder of your own with mode 0700");
    }
}

// A PackageFile uses this descriptor for its rename and folder sync, so packages must be finished
// before their Store goes.
Store::~Store()
{
    if (m_dirFd >= 0)
        close(m_dirFd);
}

std::string Store::RecordName(std::int32_t serverId)
{
    return "record-" + Id(serverId) + ".bin";
}

std::string Store::ReceivedName(std::int32_t serverId)
{
    return "received-" + Id(serverId) + ".bin";
}

std::string Store::StateName(std::int32_t serverId)
{
    return "appliance-" + Id(serverId) + ".json";
}

std::vector<std::string> Store::SetNames(std::int32_t serverId)
{
    return {ReceivedName(serverId), RecordName(serverId), StateName(serverId)};
}

StateSet Store::Set(std::int32_t serverId) const
{
    return StateSet(m_dirFd, serverId, SetNames(serverId));
}

void Store::Recover(std::int32_t serverId) const
{
    Set(serverId).Recover();
}

std::optional<ServerSettings> Store::LoadRecord(std::int32_t serverId) const
{
    const std::string name = RecordName(serverId);
    ServerSettings record{};
    std::string why;
    const std::optional<std::string> bytes = Set(serverId).Read(name, sizeof record, why);
    if (!bytes) {
        if (!why.empty())
            Warn(name + " ignored: " + why);
        return std::nullopt;
    }
    if (bytes->size() != sizeof record) {
        Warn(name + " ignored: not " + std::to_string(sizeof record) + " bytes");
        return std::nullopt;
    }
    std::memcpy(&record, bytes->data(), sizeof record);
    return record;
}

bool Store::Commit(std::int32_t serverId, const std::vector<StateFile>& files,
                   std::string& error) const
{
    const std::vector<std::string> names = SetNames(serverId);
    for (const StateFile& file : files) {
        if (std::find(names.begin(), names.end(), file.name) == names.end()) {
            error = file.name + " is no file of appliance " + Id(serverId) + "'s state";
            return false;
        }
    }
    return Set(serverId).Commit(files, error, m_hook);
}

// Counts ".part" files as well, so an abandoned transfer's number is not used again. Returns 0
// when there are no packages or the folder cannot be listed.
std::int64_t Store::LastPackageNumber(std::int32_t serverId) const
{
    const std::string prefix = "pkg-" + Id(serverId) + "-";
    std::int64_t last = 0;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dir, ec)) {
        const std::string name = entry.path().filename().string();
        bool outOfRange = false;
        // m_warned remembers names already reported, so a file with an unusable number is
        // mentioned once and not at each new package.
        if (const std::optional<std::int64_t> n = PackageNumber(name, prefix, outOfRange))
            last = std::max(last, *n);
        else if (outOfRange && m_warned.insert(name).second)
            Warn(name + " ignored: its number is out of range (1 to " +
                 std::to_string(kMaxPackageNumber) + ")");
    }
    return last;
}

PackageFile Store::NewPackage(std::int32_t serverId) const
{
    std::int64_t n = LastPackageNumber(serverId);
    for (int tries = 0; tries < kPackageNameTries && n < kMaxPackageNumber; ++tries) {
        ++n;
        const std::string name = "pkg-" + Id(serverId) + "-" + std::to_string(n) + ".bin";
        const std::string part = name + ".part";
        struct stat st {};
        if (fstatat(m_dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            continue; // taken meanwhile
        const int fd = openat(m_dirFd, part.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            return PackageFile(m_dirFd, name, fd, "");
        if (errno != EEXIST)
            return PackageFile(m_dirFd, name, -1, "cannot create " + part + ": " + ErrnoText());
    }
    return PackageFile(m_dirFd, "pkg-" + Id(serverId) + "-" + std::to_string(n) + ".bin", -1,
                       "no free package name");
}
