// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <sys/socket.h>
#include <sys/types.h>

// Sends one datagram on a connected UDP socket; the result of the send. Such a socket reports an
// error that an ICMP answer gave an earlier datagram (a port nobody listens on) on its next
// send, which then does not leave; unconnected the error is never reported. It is reported
// once, so a second try tells whether this datagram can leave.
inline ssize_t SendConnected(int fd, const void* data, std::size_t length)
{
    const ssize_t sent = send(fd, data, length, 0);
    return sent >= 0 ? sent : send(fd, data, length, 0);
}
