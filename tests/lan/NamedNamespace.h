// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the simulated LAN's test programs, which broadcast: they run only inside a network
// namespace made by `ip netns`, so their datagrams can only ever reach a test's namespaces.

#include <dirent.h>
#include <string>
#include <sys/stat.h>

// True when this process runs in a namespace made by `ip netns` (named in /run/netns) that is
// not the one of process 1: only there can its datagrams never reach a real interface.
inline bool InNamedNamespace()
{
    struct stat self {};
    if (stat("/proc/self/ns/net", &self) != 0)
        return false;
    const auto same = [&self](const struct stat& other) {
        return other.st_dev == self.st_dev && other.st_ino == self.st_ino;
    };
    struct stat init {};
    if (stat("/proc/1/ns/net", &init) == 0 && same(init))
        return false;
    DIR* dir = opendir("/run/netns");
    if (dir == nullptr)
        return false;
    bool named = false;
    while (const dirent* entry = readdir(dir)) {
        struct stat ns {};
        const std::string path = std::string("/run/netns/") + entry->d_name;
        if (entry->d_name[0] != '.' && stat(path.c_str(), &ns) == 0 && same(ns)) {
            named = true;
            break;
        }
    }
    closedir(dir);
    return named;
}
