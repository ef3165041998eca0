#pragma once

// The state folder. Every file name is made here from the server id and a counter; nothing
// that arrives over the network ever becomes part of a path.
//   record-<id>.bin    the appliance's configuration after a setup (592 bytes)
//   received-<id>.bin  the last settings record received, whatever the operation
//   appliance-<id>.json what the appliance last received, decoded (passwords masked)
//   pkg-<id>-<n>.bin   the received packages, n counting from 1 (".part" while incomplete)

#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/ServerSettings.h"

// Every file of the state folder is created readable and writable by its owner alone (0600):
// records hold the ISP, share and administrator passwords. A folder the emulator makes is 0700.

// A package being written to the state folder.
class PackageFile {
public:
    PackageFile() = default;
    PackageFile(std::filesystem::path finalPath, std::filesystem::path partPath);
    ~PackageFile();
    PackageFile(PackageFile&& other) noexcept;
    PackageFile& operator=(PackageFile&& other) noexcept;
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;
    bool IsOpen() const { return m_fd >= 0; }
    bool Write(std::span<const std::uint8_t> bytes);
    // Closes the file and gives it its final name; true on success.
    bool Finish();
    // Closes the file, leaving it under its ".part" name.
    void Abandon();
    std::string FileName() const { return m_final.filename().string(); }

private:
    bool Flush();
    void Close();

    std::filesystem::path m_final;
    std::filesystem::path m_part;
    int m_fd = -1;
    bool m_bFailed = false;
    // Chunks are gathered and written 64 KiB at a time (the stream writes a chunk-sized
    // block straight through, one system call each).
    std::vector<char> m_pending;
};

class Store {
public:
    // Uses `dir`, creating it when missing; throws std::runtime_error when that fails.
    explicit Store(std::filesystem::path dir);
    const std::filesystem::path& Dir() const { return m_dir; }

    // The configuration saved by an earlier setup, if any (a file of the wrong size is ignored).
    std::optional<ServerSettings> LoadRecord(std::int32_t serverId) const;
    bool SaveRecord(std::int32_t serverId, const ServerSettings& record) const;
    bool SaveReceivedRecord(std::int32_t serverId, const ServerSettings& record) const;
    bool SaveLastReceived(std::int32_t serverId, const nlohmann::json& state) const;

    // A new package file under the next free number for this appliance.
    PackageFile NewPackage(std::int32_t serverId) const;

private:
    std::filesystem::path File(const std::string& name) const { return m_dir / name; }
    bool WriteAtomically(const std::string& name, std::span<const std::uint8_t> bytes) const;

    std::filesystem::path m_dir;
};
