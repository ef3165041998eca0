// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/TimeScale.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Scales the protocol's waits by a factor read from the environment; ScaledTimeoutMs joins the
// parser and the arithmetic, and an unusable text leaves the waits unchanged.
double ParseTimeScale(const char* text)
{
    if (text == nullptr)
        return 1.0;
    const char* const end = text + std::strlen(text);
    double factor = 0.0;
    // from_chars, unlike strtod, does not follow LC_NUMERIC, which a GUI program may set.
    const auto [stop, error] = std::from_chars(text, end, factor, std::chars_format::fixed);
    // The fixed format takes no exponent: "1e-2" stops at the "e" and yields 1.
    if (error != std::errc() || stop != end || text == end || !std::isfinite(factor) ||
        factor <= 0.0)
        return 1.0;
    return factor;
}

int ScaleTimeout(int ms, double factor)
{
    if (ms <= 0)
        return ms;
    const double scaled = std::round(static_cast<double>(ms) * factor);
    if (scaled < 1.0)
        return 1;
    // Tested before the cast, since converting a double beyond the int range is undefined.
    if (scaled >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(scaled);
}

int ScaledTimeoutMs(int ms)
{
    static const double factor = ParseTimeScale(std::getenv("KX20_TEST_TIME_SCALE"));
    return ScaleTimeout(ms, factor);
}
