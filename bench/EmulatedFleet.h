// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One kx20-appliance process emulating `count` appliances on loopback, each answering from an
// address of its own (127.0.1.1, 127.0.1.2, ... 127.0.40.250), all at once to every discovery.
// No trace: its cost per answer would spread the burst out.

#include <filesystem>
#include <optional>
#include <string>

#include "ChildProcess.h"

class EmulatedFleet {
public:
    // At most kMostAppliances; `dir` is the fleet's own folder, made if missing.
    EmulatedFleet(std::string program, std::filesystem::path dir, int count);
    static constexpr int kMostAppliances = 40 * 250;

    // Starts a fresh emulator that ends by itself after `lifetimeSeconds`; true once it
    // listens (within 20 s).
    bool Start(int lifetimeSeconds, std::string& error);
    // Ends it as a user would. The datagrams it sent (its own count), or nothing when it did
    // not end cleanly, with the reason in `error`.
    std::optional<long> Stop(std::string& error);

    int Count() const { return m_count; }
    pid_t Pid() const { return m_child.Pid(); }

private:
    std::filesystem::path Config() const { return m_dir / "fleet.json"; }
    std::filesystem::path Out() const { return m_dir / "stdout.txt"; }
    std::filesystem::path Err() const { return m_dir / "stderr.txt"; }

    std::string m_program;
    std::filesystem::path m_dir;
    int m_count;
    ChildProcess m_child;
};
