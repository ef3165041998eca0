// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Names an appliance to the emulator as a login does first, without the login: the select
// request, broadcast on `comm`, which is opened anew, as its own exchange.

#include <cstdint>

#include "protocol/CComm.h"
#include "protocol/Messages.h"

inline void SelectAppliance(CComm& comm, std::int32_t serverId)
{
    comm.Open();
    const auto select = BuildSelectRequest(serverId, 0);
    comm.Broadcast(select.data(), select.size());
    comm.EndExchange();
}

// The same on a transport of its own to the loopback broadcast address.
inline void SelectAppliance(std::int32_t serverId)
{
    CComm comm;
    comm.SetDestinations({"127.255.255.255"});
    SelectAppliance(comm, serverId);
}
