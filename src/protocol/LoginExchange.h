// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Choosing an appliance and logging in to it: the select request that names it to every
// listener, then the login block, answered by the appliance's settings record.

#include <vector>

#include "protocol/ApplianceSearch.h"
#include "protocol/LoginBlock.h"
#include "protocol/NetInterfaces.h"
#include "protocol/ServerSettings.h"

enum class LoginOutcome {
    NoRecord, // no whole record from the appliance within the wait ("No data receive")
    Refused,  // the record came with the login result 0
    Accepted,
};

inline constexpr int kLoginWaitMs = 1000;

// Why an appliance of protocol version `version` cannot be worked with in this mode, for the
// user (English, looked up in context "LoginExchange" where it is shown); nullptr when it
// can. Setup mode takes version 1 only, service mode any up to 1.
const char* VersionRefusal(int version, bool serviceMode);

// Requests leave by `via` from here on (the chosen appliance's interface; empty: the
// system's routes). The select request carries the appliance's serverId - 1 and its reply
// count; the login block `login` as it is. Only the appliance's own address may answer the
// login, within 1000 ms. When a record came (Refused or Accepted) it replaces `record`
// whole, and a configured appliance's administrator password in it is emptied; otherwise
// `record` is left as it was. Both exchanges are ended and the peer filter cleared on return.
LoginOutcome LogIn(CComm& comm, const FoundAppliance& appliance, std::vector<NetInterface> via,
                   const LoginBlock& login, ServerSettings& record);
