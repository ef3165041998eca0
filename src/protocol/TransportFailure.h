// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What went wrong in the transport, with the cause the system gave, for a message that says
// what happened and what to do (TransportMessage).

#include <cstddef>
#include <netinet/in.h>
#include <string>
#include <vector>

enum class TransportFault {
    BroadcastSocket, // "Client binderror": the sending socket could not be made or bound
    SocketOption,    // "Set socket options fail": broadcasting could not be permitted
    ReplyBind,       // "Bind error": no reply socket on port 7789
    Send,            // "Client sendto fail": a destination did not take the whole datagram
};

// One destination that did not take a request.
struct SendFailure {
    sockaddr_in destination{};
    std::string interfaceName; // the interface it was sent out of; empty: the system's choice
    int error = 0;             // errno; 0 when the call sent only part of the datagram
    std::size_t sent = 0;      // bytes taken, when error is 0
    std::size_t length = 0;    // bytes asked for
};

struct TransportFailure {
    TransportFault fault = TransportFault::Send;
    const char* text = ""; // the transport's own short text, first line of every message
                           // (English; context "CComm" of the translations)
    int error = 0;         // errno of the call that failed (not for Send: see sends)
    std::vector<SendFailure> sends;
};
