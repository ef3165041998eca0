// SPDX-License-Identifier: GPL-3.0-or-later
// The emulator's configuration file from arbitrary text: it is read whole or refused with a
// ConfigError; any other exception or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const Config config = ParseConfig(std::string(reinterpret_cast<const char*>(data), size));
        (void)config;
    } catch (const ConfigError&) {
        // refused, naming the place
    }
    return 0;
}
