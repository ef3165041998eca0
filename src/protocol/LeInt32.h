// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <type_traits>

// A 32-bit signed integer stored little-endian whatever the host, so that wire records can
// hold their integers by name and still be copied byte for byte. Alignment 1: it may sit at
// any offset of a packed record.
struct LeInt32 {
    std::uint8_t bytes[4];

    constexpr operator std::int32_t() const
    {
        const std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                    std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
        return static_cast<std::int32_t>(value); // modular since C++20
    }

    constexpr LeInt32& operator=(std::int32_t value)
    {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        return *this;
    }
};
static_assert(sizeof(LeInt32) == 4 && alignof(LeInt32) == 1);
static_assert(std::is_trivially_copyable_v<LeInt32> && std::is_standard_layout_v<LeInt32>);
static_assert(std::is_aggregate_v<LeInt32>, "LeInt32 x{} is all zero bytes");
