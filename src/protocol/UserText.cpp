// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/UserText.h"

#include <atomic>

namespace {

std::atomic<UserTextLookup> g_lookup{nullptr};

} // namespace

void SetUserTextLookup(UserTextLookup lookup)
{
    g_lookup.store(lookup);
}

std::string UserText(const char* context, const char* source)
{
    if (const UserTextLookup lookup = g_lookup.load()) {
        std::string text = lookup(context, source);
        if (!text.empty())
            return text;
    }
    return source;
}

std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
