// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings record: the configuration of one appliance and the operation asked of it.
// It is received whole at login, edited field by field by the pages and sent back byte for
// byte, so the struct is its own wire image (592 bytes, no padding, integers little-endian).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#include "protocol/LeInt32.h"

inline constexpr std::size_t kServerSettingsSize = 592;

// Operation codes held in ServerSettings::operation.
inline constexpr std::int32_t kOpSetup = 0;          // initial configuration of a new appliance
inline constexpr std::int32_t kOpDiskService = 1;    // disk mirror and partition ratios
inline constexpr std::int32_t kOpBackup = 2;         // backup to a shared folder
inline constexpr std::int32_t kOpRestore = 3;        // restore from a shared folder
inline constexpr std::int32_t kOpFirmwareUpdate = 4; // firmware update from a patch file
inline constexpr std::int32_t kOpFlashReset = 5;     // reset of the flash card

// Text fields hold 8-bit code-page text ended by a NUL; flag fields hold "1" or "0".
struct ServerSettings {
    char hostName[20];
    char localIp[20];
    char subnetMask[20];
    char primaryDns[20];
    char secondaryDns[20];
    char gateway[20];
    char domainName[40];
    char description[80];
    char workgroup[20];
    char dialUpFlag[5];
    char ispUser[20];
    char ispPassword[20];
    char ispPhone[15];
    char dhcpFlag[5];
    char dhcpStart[20];
    char dhcpEnd[20];
    char dhcpLease[10];
    char fixedIpFlag[5];
    char internetIp[20];
    char internetMask[20];
    char ispGateway[20];
    char mirrorFlag[5];
    char cleanDiskFlag[5];
    char reserved[2]; // never written: travels back as received
    LeInt32 language; // code page sent; in a record received at login, the login result
    LeInt32 operation;
    char adminPath[10];
    char adminPassword[122];

    // Sets all 592 bytes to zero.
    void Clear();
    // Replaces the record whole by exactly 592 received bytes. Any other length is not a
    // record: returns false and leaves the record as it was.
    bool Receive(std::span<const std::uint8_t> bytes);
    // The 592 bytes to send, in field order.
    std::array<std::uint8_t, kServerSettingsSize> Bytes() const;
};

static_assert(sizeof(ServerSettings) == kServerSettingsSize);
static_assert(alignof(ServerSettings) == 1, "no padding anywhere");
static_assert(std::is_trivially_copyable_v<ServerSettings>);
static_assert(std::is_standard_layout_v<ServerSettings>);
static_assert(offsetof(ServerSettings, hostName) == 0);
static_assert(offsetof(ServerSettings, localIp) == 20);
static_assert(offsetof(ServerSettings, subnetMask) == 40);
static_assert(offsetof(ServerSettings, primaryDns) == 60);
static_assert(offsetof(ServerSettings, secondaryDns) == 80);
static_assert(offsetof(ServerSettings, gateway) == 100);
static_assert(offsetof(ServerSettings, domainName) == 120);
static_assert(offsetof(ServerSettings, description) == 160);
static_assert(offsetof(ServerSettings, workgroup) == 240);
static_assert(offsetof(ServerSettings, dialUpFlag) == 260);
static_assert(offsetof(ServerSettings, ispUser) == 265);
static_assert(offsetof(ServerSettings, ispPassword) == 285);
static_assert(offsetof(ServerSettings, ispPhone) == 305);
static_assert(offsetof(ServerSettings, dhcpFlag) == 320);
static_assert(offsetof(ServerSettings, dhcpStart) == 325);
static_assert(offsetof(ServerSettings, dhcpEnd) == 345);
static_assert(offsetof(ServerSettings, dhcpLease) == 365);
static_assert(offsetof(ServerSettings, fixedIpFlag) == 375);
static_assert(offsetof(ServerSettings, internetIp) == 380);
static_assert(offsetof(ServerSettings, internetMask) == 400);
static_assert(offsetof(ServerSettings, ispGateway) == 420);
static_assert(offsetof(ServerSettings, mirrorFlag) == 440);
static_assert(offsetof(ServerSettings, cleanDiskFlag) == 445);
static_assert(offsetof(ServerSettings, reserved) == 450);
static_assert(offsetof(ServerSettings, language) == 452);
static_assert(offsetof(ServerSettings, operation) == 456);
static_assert(offsetof(ServerSettings, adminPath) == 460);
static_assert(offsetof(ServerSettings, adminPassword) == 470);

// Copies the bytes and a NUL to the start of the field; the bytes after the NUL keep their
// values. Text that does not fit with its NUL, or that holds a NUL, is refused: returns false
// and the field is left untouched (never cut: a cut password would lock the user out).
template <std::size_t N> bool StoreText(char (&field)[N], std::string_view bytes)
{
    if (bytes.size() >= N || bytes.find('\0') != std::string_view::npos)
        return false;
    std::memmove(field, bytes.data(), bytes.size()); // the text may come from this very field
    field[bytes.size()] = '\0';
    return true;
}

// The field's text: up to its first NUL, or the whole width when it has none.
template <std::size_t N> std::string_view FieldText(const char (&field)[N])
{
    const std::string_view whole(field, N);
    return whole.substr(0, whole.find('\0'));
}

// `text` up to its first white space: an address field may carry blanks after the address.
inline std::string_view FirstWord(std::string_view text)
{
    return text.substr(0, text.find_first_of(" \t\r\n\v\f"));
}

// Writes "1" or "0" with its NUL; the last three bytes of the flag keep their values.
inline void StoreFlag(char (&field)[5], bool on)
{
    field[0] = on ? '1' : '0';
    field[1] = '\0';
}

// A flag is set when its first byte is '1', whatever follows.
inline bool IsFlagSet(const char (&field)[5])
{
    return field[0] == '1';
}
