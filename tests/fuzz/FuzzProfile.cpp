// SPDX-License-Identifier: GPL-3.0-or-later
// The reading of a settings profile file, from its text to checked fields: the first input
// byte picks the code page of a string variant, the rest is the file. Reading never throws;
// a refusal says where within the text and never quotes the password the text may hold; a
// profile that was read is written as JSON that reads back as the same profile.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzCodePage.h"
#include "settings/SettingsProfile.h"

namespace {

// A password the dictionary and the seeds put into files: no message may show it.
constexpr std::string_view kSecret = "TopSecret";

void Refused(std::string_view text, const ProfileProblem& problem)
{
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (problem.line < 1 || problem.line > lines || problem.column < 1)
        std::abort(); // no place, or one outside the text
    if (text.find(kSecret) != std::string_view::npos &&
        problem.Text().toStdString().find(kSecret) != std::string::npos)
        std::abort(); // the file quoted
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char* codePage = FuzzCodePage(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const ParsedProfile read = ParseProfile(text, codePage);
    if (!read.profile) {
        Refused(text, read.problem);
        return 0;
    }
    const std::string written = ProfileJson(*read.profile, codePage);
    const ParsedProfile again = ParseProfile(written, codePage);
    if (!again.profile || ProfileJson(*again.profile, codePage) != written)
        std::abort(); // a profile saved that does not read back as itself
    return 0;
}
