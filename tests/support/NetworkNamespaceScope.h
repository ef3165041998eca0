// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Moves the calling thread into a named network namespace (one made by `ip netns`) for as
// long as the object lives; the thread's sockets made meanwhile stay in that namespace.

#include <fcntl.h>
#include <sched.h>
#include <string>
#include <unistd.h>

class NetworkNamespaceScope {
public:
    explicit NetworkNamespaceScope(const std::string& name)
    {
        m_old = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
        const int target = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        m_entered = m_old >= 0 && target >= 0 && setns(target, CLONE_NEWNET) == 0;
        if (target >= 0)
            close(target);
    }
    ~NetworkNamespaceScope()
    {
        if (m_entered)
            setns(m_old, CLONE_NEWNET);
        if (m_old >= 0)
            close(m_old);
    }
    NetworkNamespaceScope(const NetworkNamespaceScope&) = delete;
    NetworkNamespaceScope& operator=(const NetworkNamespaceScope&) = delete;
    bool Entered() const { return m_entered; }

private:
    int m_old = -1;
    bool m_entered = false;
};
