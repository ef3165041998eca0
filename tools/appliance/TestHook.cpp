// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestHook.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* kVariable = "KX20_APPLIANCE_TEST_COMMIT";

bool SavesRecord(const std::vector<StateFile>& files)
{
    return std::ranges::any_of(files,
                               [](const StateFile& f) { return f.name.starts_with("received-"); });
}

// "folder, files, ..., cleanup": every step, in its order.
std::string StepNames()
{
    std::string names;
    for (int s = 0; s <= static_cast<int>(CommitStep::Cleanup); ++s)
        names += std::string(s == 0 ? "" : ", ") + CommitStepName(static_cast<CommitStep>(s));
    return names;
}

} // namespace

CommitHook CommitHookFromEnvironment()
{
    const char* value = std::getenv(kVariable);
    if (value == nullptr)
        return {};
    const std::string text = value;
    const std::size_t colon = text.find(':');
    const std::string action = text.substr(0, colon);
    const std::optional<CommitStep> at =
        colon == std::string::npos ? std::nullopt : CommitStepNamed(text.substr(colon + 1));
    if (!at || (action != "stop" && action != "fail"))
        throw std::runtime_error(std::string(kVariable) +
                                 " must be stop:STEP or fail:STEP, STEP one of " + StepNames());
    const bool stop = action == "stop";
    return [stop, step = *at](CommitStep s, const std::vector<StateFile>& files) {
        if (s != step || !SavesRecord(files))
            return true;
        if (stop)
            std::raise(SIGSTOP);
        return stop;
    };
}
