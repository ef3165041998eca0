#include "Store.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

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

} // namespace

PackageFile::PackageFile(fs::path finalPath, fs::path partPath)
    : m_final(std::move(finalPath)), m_part(std::move(partPath)),
      m_out(m_part, std::ios::binary | std::ios::trunc)
{
}

bool PackageFile::Write(std::span<const std::uint8_t> bytes)
{
    m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    return m_pending.size() < 64 * 1024 ? static_cast<bool>(m_out) : Flush();
}

bool PackageFile::Flush()
{
    m_out.write(m_pending.data(), static_cast<std::streamsize>(m_pending.size()));
    m_pending.clear();
    return static_cast<bool>(m_out);
}

bool PackageFile::Finish()
{
    Flush();
    m_out.close();
    std::error_code ec;
    fs::rename(m_part, m_final, ec);
    return !m_out.fail() && !ec;
}

void PackageFile::Abandon()
{
    m_out.close();
}

Store::Store(fs::path dir) : m_dir(std::move(dir))
{
    std::error_code ec;
    fs::create_directories(m_dir, ec);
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
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    return !ec;
}
