#include "Store.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Id(std::int32_t serverId)
{
    return std::to_string(serverId);
}

// The largest package number already used for this appliance.
int LastPackageNumber(const fs::path& dir, std::int32_t serverId)
{
    const std::string prefix = "pkg-" + Id(serverId) + "-";
    int last = 0;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string rest = name.substr(prefix.size());
        std::size_t used = 0;
        try {
            const int n = std::stoi(rest, &used);
            const std::string suffix = rest.substr(used);
            if (n > last && (suffix == ".bin" || suffix == ".bin.part"))
                last = n;
        } catch (const std::exception&) {
            // not one of ours
        }
    }
    return last;
}

// Creates (or empties) `path` for writing, mode 0600 also when it existed with another mode.
int CreatePrivate(const fs::path& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0 && fchmod(fd, 0600) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

PackageFile::PackageFile(fs::path finalPath, fs::path partPath)
    : m_final(std::move(finalPath)), m_part(std::move(partPath)), m_fd(CreatePrivate(m_part))
{
}

PackageFile::~PackageFile()
{
    Close();
}

PackageFile::PackageFile(PackageFile&& other) noexcept
    : m_final(std::move(other.m_final)), m_part(std::move(other.m_part)), m_fd(other.m_fd),
      m_bFailed(other.m_bFailed), m_pending(std::move(other.m_pending))
{
    other.m_fd = -1;
}

PackageFile& PackageFile::operator=(PackageFile&& other) noexcept
{
    if (this != &other) {
        Close();
        m_final = std::move(other.m_final);
        m_part = std::move(other.m_part);
        m_fd = other.m_fd;
        m_bFailed = other.m_bFailed;
        m_pending = std::move(other.m_pending);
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

bool PackageFile::Write(std::span<const std::uint8_t> bytes)
{
    // As chars: a copy of the block, not a conversion byte by byte.
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    m_pending.insert(m_pending.end(), chars, chars + bytes.size());
    return m_pending.size() < 64 * 1024 ? !m_bFailed : Flush();
}

bool PackageFile::Flush()
{
    if (m_fd < 0 || !WriteAll(m_fd, m_pending.data(), m_pending.size()))
        m_bFailed = true;
    m_pending.clear();
    return !m_bFailed;
}

bool PackageFile::Finish()
{
    Flush();
    Close();
    std::error_code ec;
    fs::rename(m_part, m_final, ec);
    return !m_bFailed && !ec;
}

void PackageFile::Abandon()
{
    Close();
}

Store::Store(fs::path dir) : m_dir(std::move(dir))
{
    std::error_code ec;
    const bool existed = fs::exists(m_dir, ec);
    fs::create_directories(m_dir, ec);
    // A folder made here holds records with passwords: its owner's alone.
    if (!existed)
        fs::permissions(m_dir, fs::perms::owner_all, ec);
    if (!fs::is_directory(m_dir, ec))
        throw std::runtime_error("state folder " + m_dir.string() + " cannot be created");
}

std::optional<ServerSettings> Store::LoadRecord(std::int32_t serverId) const
{
    std::ifstream in(File("record-" + Id(serverId) + ".bin"), std::ios::binary);
    if (!in)
        return std::nullopt;
    ServerSettings record{};
    char extra = 0;
    in.read(reinterpret_cast<char*>(&record), sizeof record);
    if (in.gcount() != static_cast<std::streamsize>(sizeof record) || in.read(&extra, 1))
        return std::nullopt;
    return record;
}

bool Store::SaveRecord(std::int32_t serverId, const ServerSettings& record) const
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    return WriteAtomically("record-" + Id(serverId) + ".bin", {bytes, sizeof record});
}

bool Store::SaveReceivedRecord(std::int32_t serverId, const ServerSettings& record) const
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    return WriteAtomically("received-" + Id(serverId) + ".bin", {bytes, sizeof record});
}

bool Store::SaveLastReceived(std::int32_t serverId, const nlohmann::json& state) const
{
    const std::string text = state.dump(2) + "\n";
    return WriteAtomically("appliance-" + Id(serverId) + ".json",
                           {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

PackageFile Store::NewPackage(std::int32_t serverId) const
{
    const std::string name = "pkg-" + Id(serverId) + "-" +
                             std::to_string(LastPackageNumber(m_dir, serverId) + 1) + ".bin";
    return PackageFile(File(name), File(name + ".part"));
}

// Written beside the target and renamed over it, so a reader never sees half a file.
bool Store::WriteAtomically(const std::string& name, std::span<const std::uint8_t> bytes) const
{
    const fs::path target = File(name);
    const fs::path temp = File(name + ".tmp");
    const int fd = CreatePrivate(temp);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, bytes.data(), bytes.size());
    if (close(fd) != 0 || !written)
        return false;
    std::error_code ec;
    fs::rename(temp, target, ec);
    return !ec;
}
