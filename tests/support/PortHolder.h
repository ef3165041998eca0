// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A plain socket on port 7789 of the namespace, as another program would hold it (no
// SO_REUSEADDR). It also takes every answer meant for the wizard.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "protocol/CComm.h"

class PortHolder {
public:
    PortHolder() : m_fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(CComm::kReplyPort);
        m_bound = bind(m_fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    }
    ~PortHolder() { close(m_fd); }
    PortHolder(const PortHolder&) = delete;
    PortHolder& operator=(const PortHolder&) = delete;
    // False when another socket holds the port already.
    bool Bound() const { return m_bound; }

private:
    int m_fd;
    bool m_bound = false;
};
