// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The trace: one JSON object per line for every datagram in and out.

#include <cstdio>
#include <nlohmann/json_fwd.hpp>
#include <string>

class Trace {
public:
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    // Starts a fresh trace file, created 0600. A symbolic link is never followed, and a file
    // that exists is used only when it is the user's own (a plain file with no other link, or
    // a pipe or device of the user's); it is then emptied and narrowed to 0600. On refusal or
    // failure returns false with the reason in `error`.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return m_file != nullptr; }

    // Writes `line` with a "time" member added (UTC, milliseconds); does nothing when no file is
    // open. Each line is flushed so a reader sees it at once.
    void Write(nlohmann::json line);

private:
    std::FILE* m_file = nullptr;
};
