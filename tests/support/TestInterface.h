// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An interface of this computer as the search reads it, for tests of what the search plans and
// says: its broadcast address is the /24 one of `address` when it can broadcast.

#include <arpa/inet.h>

#include "protocol/NetInterfaces.h"

inline NetInterface TestInterface(unsigned index, const char* name, const char* address, bool up,
                                  bool running, bool broadcast, bool loopback = false)
{
    NetInterface i;
    i.index = index;
    i.name = name;
    i.address = inet_addr(address);
    i.broadcast = broadcast ? (i.address | htonl(0xff)) : 0;
    i.up = up;
    i.running = running;
    i.canBroadcast = broadcast;
    i.loopback = loopback;
    return i;
}
