// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The end of the apply sequence: the settings message (its command header, then the record)
// and the wait for the appliance's result, as the finish page and kx20ctl send them.

#include <cstdint>
#include <functional>
#include <netinet/in.h>
#include <vector>

#include "protocol/ServerSettings.h"
#include "protocol/UserText.h"

class CComm;

// The waits for the result: 5000 ms each. A setup gives up after 160 waits without it, a
// disk service after 1900; the other operations wait until the result comes or the caller
// stops them.
inline constexpr int kResultWaitMs = 5000;
inline constexpr int kSetupWaitLimit = 160;
inline constexpr int kDiskServiceWaitLimit = 1900;
inline constexpr const char* kTransmissionFailText =
    USER_TEXT_NOOP("SettingsExchange", "The package transmission fail !");

// The addresses whose answers count during the apply sequence: the chosen appliance's
// (`appliance`, 0 when unknown) and, for a setup, the LAN address `toSend` gives it, up to
// the address's first white space.
std::vector<in_addr_t> ResultPeers(in_addr_t appliance, const ServerSettings& toSend);

// The settings header (word SettingsWord(serverId), the tag, size 0) as an exchange of its
// own, then the record, whose exchange stays open: the result arrives on its reply socket.
void SendSettingsMessage(CComm& comm, std::int32_t serverId, std::int32_t serverTag,
                         const ServerSettings& toSend);

struct ResultWaitHooks {
    // True when the caller wants the wait to end; asked after each wait.
    std::function<bool()> stopped;
    // After each wait that brought no result and before the next one (a progress step,
    // pending events).
    std::function<void()> waited;
};

enum class ResultEnd {
    Code,     // the result came: `code`
    NoResult, // the wait limit of the operation was reached (the exchange is still open)
    Stopped,  // hooks.stopped said so
};

struct ResultOutcome {
    ResultEnd end = ResultEnd::NoResult;
    std::int32_t code = 0;
};

// Waits on the exchange SendSettingsMessage left open for "Daze_Zovaza_002:<code>". A
// datagram without the result, or with the marker but no code, counts as one wait.
ResultOutcome WaitForResult(CComm& comm, std::int32_t operation, const ResultWaitHooks& hooks);
