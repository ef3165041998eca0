// SPDX-License-Identifier: GPL-3.0-or-later
#include "Store.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

std::string Errno()
{
    return std::strerror(errno);
}

void Warn(const std::string& text)
{
    std::fprintf(stderr, "kx20-appliance: warning: %s\n", text.c_str());
}

// A write may take only part of the data, so this loops until nothing is left. On false, errno
// holds the reason and some of the bytes may already be in the file.
bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller's message.
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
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

// Takes over `fd` and closes it later; `dirFd` is only borrowed from the Store. With a non-empty
// `error` the object is dead from the start: Write, Append and Finish all return false.
PackageFile::PackageFile(int dirFd, std::string finalName, int fd, std::string error)
    : m_dirFd(dirFd), m_final(std::move(finalName)), m_fd(fd), m_error(std::move(error))
{
}

// Closes without flushing, so bytes still pending are lost. Call Finish or Abandon first to keep
// them.
PackageFile::~PackageFile()
{
    Close();
}

PackageFile::PackageFile(PackageFile&& other) noexcept
    : m_dirFd(other.m_dirFd), m_final(std::move(other.m_final)), m_fd(other.m_fd),
      m_error(std::move(other.m_error)), m_pending(std::move(other.m_pending)),
      m_written(other.m_written), m_handedToDisk(other.m_handedToDisk)
{
    // Leaves one owner of the descriptor; otherwise both destructors would close it, and the
    // second might hit an unrelated file that had been given the same number.
    other.m_fd = -1;
}

PackageFile& PackageFile::operator=(PackageFile&& other) noexcept
{
    if (this != &other) {
        // The file held until now is closed, not flushed or renamed, so its pending bytes are
        // dropped.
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

// Keeps the first error, since later ones are usually its consequences. It reads errno, so call it
// straight after the call that failed.
void PackageFile::Failed(const std::string& what)
{
    if (m_error.empty())
        m_error = "cannot " + what + " " + PartName() + ": " + Errno();
}

// True means accepted, not on disk: the bytes collect in m_pending until it reaches kFlushSize. A
// disk error therefore shows at the call that flushes, and every later call returns false as well.
bool PackageFile::Write(std::span<const std::uint8_t> bytes)
{
    if (!m_error.empty())
        return false;
    // As chars: a copy of the block, not a conversion byte by byte.
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    m_pending.insert(m_pending.end(), chars, chars + bytes.size());
    return m_pending.size() < kFlushSize || Flush();
}

// Never touches the disk. It refuses a block that would bring the buffer to kFlushSize and changes
// nothing then, so the caller can pass the same block to Write, which flushes.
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
    // Cleared after a failure too: part of the block may already be in the file, and writing it
    // again would repeat those bytes.
    m_pending.clear();
    if (m_error.empty() && m_written - m_handedToDisk >= kWritebackSize) {
        // Only starts the disk's writing; the sync in Finish still decides, and reports any
        // error of it, so the result of this call can be left aside.
        sync_file_range(m_fd, m_handedToDisk, m_written - m_handedToDisk, SYNC_FILE_RANGE_WRITE);
        m_handedToDisk = m_written;
    }
    return m_error.empty();
}

// The order makes the final name a promise of whole content: write what is pending, sync the data,
// close, rename, then sync the folder so the new name itself survives a crash. Any failure before
// the rename leaves the file under its ".part" name.
bool PackageFile::Finish()
{
    if (!Flush())
        return false;
    if (fsync(m_fd) != 0)
        Failed("sync");
    if (close(m_fd) != 0)
        Failed("close");
    // Reset even if close failed, because on Linux the descriptor is released anyway and must not
    // be closed again.
    m_fd = -1;
    if (!m_error.empty())
        return false;
    // Never over a file of the same name that appeared meanwhile.
    if (renameat2(m_dirFd, PartName().c_str(), m_dirFd, m_final.c_str(), RENAME_NOREPLACE) != 0) {
        Failed("rename");
        return false;
    }
    if (fsync(m_dirFd) != 0) {
        // Set directly because Failed would name the ".part" file, which the rename has just taken
        // away.
        m_error = "cannot sync the state folder after " + m_final + ": " + Errno();
        return false;
    }
    return true;
}

// Saves what had arrived under the ".part" name. The flush result is ignored because the transfer
// is being given up anyway.
void PackageFile::Abandon()
{
    Flush();
    Close();
}

// Creates the folder if needed, then accepts it only if it is a real directory, owned by this user
// and writable by nobody else. Throws std::runtime_error otherwise, so a constructed Store always
// holds an open folder.
Store::Store(fs::path dir) : m_dir(WithoutTrailingSlash(dir.string()))
{
    const std::string where = "state folder " + m_dir.string();
    std::error_code ec;
    if (m_dir.has_parent_path())
        fs::create_directories(m_dir.parent_path(), ec);
    // Made here: its owner's alone. An existing one is checked below.
    if (mkdir(m_dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error(where + " cannot be created: " + Errno());
    struct stat st {};
    if (lstat(m_dir.c_str(), &st) != 0)
        throw std::runtime_error(where + " cannot be examined: " + Errno());
    if (S_ISLNK(st.st_mode))
        throw std::runtime_error(where + " is a symbolic link: give the folder itself");
    if (!S_ISDIR(st.st_mode))
        throw std::runtime_error(where + " is not a folder");
    // The name could have come to mean something else since lstat, so O_NOFOLLOW and O_DIRECTORY
    // repeat the checks, and owner and mode are then read from the opened folder itself.
    m_dirFd = open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_dirFd < 0 || fstat(m_dirFd, &st) != 0)
        throw std::runtime_error(where + " cannot be opened: " + Errno());
    if (st.st_uid != geteuid()) {
        // Closed by hand: the destructor does not run when the constructor throws.
        close(m_dirFd);
        throw std::runtime_error(where + " belongs to user " + std::to_string(st.st_uid) +
                                 ", not to this user (" + std::to_string(geteuid()) +
                                 "): use a folder of your own");
    }
    // 022 covers the write bits of group and others: mode 0755 passes, 0775 leaves 020 and is
    // refused.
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

// A missing record is normal and gives nothing silently; anything else unusable is warned about
// and then treated as missing.
std::optional<ServerSettings> Store::LoadRecord(std::int32_t serverId) const
{
    const std::string name = RecordName(serverId);
    // O_NONBLOCK keeps the open from hanging if the name turns out to be a pipe; O_NOFOLLOW makes
    // a symbolic link fail, which ends in the warning.
    const int fd = openat(m_dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT)
            Warn(name + " ignored: " + Errno());
        return std::nullopt;
    }
    ServerSettings record{};
    struct stat st {};
    const bool plain = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool whole = plain && st.st_size == static_cast<off_t>(sizeof record) &&
                       read(fd, &record, sizeof record) == static_cast<ssize_t>(sizeof record);
    close(fd);
    if (!whole) {
        Warn(name + " ignored: " +
             (plain ? "not " + std::to_string(sizeof record) + " bytes" : "not a plain file"));
        return std::nullopt;
    }
    return record;
}

// Works in two passes: every file is written and synced under a temporary name before the first
// rename, so a full disk leaves all the old files in place. The renames are atomic one by one, not
// as a group: if the second fails, the first file is already new.
bool Store::WriteFiles(const std::vector<StateFile>& files, std::string& error) const
{
    std::vector<std::string> temps;
    const auto fail = [&](const std::string& what) {
        error = what;
        for (const std::string& t : temps)
            unlink(t.c_str());
        return false;
    };
    for (const StateFile& file : files) {
        std::string temp = (m_dir / (file.name + ".XXXXXX.tmp")).string();
        // Replaces the XXXXXX inside `temp` with the unique part it chose; 4 is the length of
        // ".tmp", which must follow it.
        const int fd = mkostemps(temp.data(), 4, O_CLOEXEC);
        if (fd < 0)
            return fail("cannot create a temporary file for " + file.name + ": " + Errno());
        temps.push_back(temp);
        const bool written = WriteAll(fd, file.bytes.data(), file.bytes.size()) && fsync(fd) == 0;
        // Saved before close, which may overwrite errno.
        const std::string why = Errno();
        if (close(fd) != 0 || !written)
            return fail("cannot write " + file.name + ": " + (written ? Errno() : why));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A name that is a symbolic link is replaced, not followed.
        if (rename(temps[i].c_str(), (m_dir / files[i].name).c_str()) != 0) {
            const std::string why = "cannot rename " + files[i].name + ": " + Errno();
            // The first i temporaries have already become real files, so only the rest are left
            // for `fail` to delete.
            temps.erase(temps.begin(), temps.begin() + static_cast<std::ptrdiff_t>(i));
            return fail(why);
        }
    }
    if (fsync(m_dirFd) != 0) {
        error = "cannot sync the state folder: " + Errno();
        return false;
    }
    return true;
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

// Always returns an object; a failure is carried inside it and shows at the first Write. With
// pkg-7-3.bin and pkg-7-4.bin.part present, appliance 7 gets pkg-7-5.bin.part.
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
        // O_EXCL makes creating the file the claim on the number: if another process took it
        // first, this fails with EEXIST and the loop tries the next one.
        const int fd = openat(m_dirFd, part.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            return PackageFile(m_dirFd, name, fd, "");
        // Other errors, such as a full disk, would not be cured by another number, so the search
        // ends here.
        if (errno != EEXIST)
            return PackageFile(m_dirFd, name, -1, "cannot create " + part + ": " + Errno());
    }
    return PackageFile(m_dirFd, "pkg-" + Id(serverId) + "-" + std::to_string(n) + ".bin", -1,
                       "no free package name");
}
