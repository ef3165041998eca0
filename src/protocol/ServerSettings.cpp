// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/ServerSettings.h"

#include <algorithm>
#include <bit>

void ServerSettings::Clear()
{
    *this = ServerSettings{};
}

bool ServerSettings::Receive(std::span<const std::uint8_t> bytes)
{
    // Checked before anything is copied, so the array is filled exactly and never overrun.
    if (bytes.size() != kServerSettingsSize)
        return false;
    std::array<std::uint8_t, kServerSettingsSize> image;
    std::ranges::copy(bytes, image.begin());
    *this = std::bit_cast<ServerSettings>(image);
    return true;
}

std::array<std::uint8_t, kServerSettingsSize> ServerSettings::Bytes() const
{
    return std::bit_cast<std::array<std::uint8_t, kServerSettingsSize>>(*this);
}
