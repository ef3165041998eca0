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

    // Starts a fresh trace file; false when it cannot be written.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_file != nullptr; }

    // Writes `line` with a "time" member added (UTC, milliseconds); does nothing when no file is
    // open. Each line is flushed so a reader sees it at once.
    void Write(nlohmann::json line);

private:
    std::FILE* m_file = nullptr;
};
