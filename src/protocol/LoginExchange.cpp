// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/LoginExchange.h"

#include <array>
#include <optional>
#include <span>

#include "protocol/CComm.h"
#include "protocol/Messages.h"
#include "protocol/UserText.h"

const char* VersionRefusal(int version, bool serviceMode)
{
    if (!serviceMode && version < kProtocolVersion)
        return USER_TEXT_NOOP("LoginExchange",
                              "The DOC firmware version is older, please update the newest "
                              "version now!!");
    if (!serviceMode && version > kProtocolVersion)
        return USER_TEXT_NOOP("LoginExchange",
                              "The setup utility version is older, please use the newest setup "
                              "utility now!!");
    if (serviceMode && version > kProtocolVersion)
        return USER_TEXT_NOOP("LoginExchange",
                              "The service utility version is older, please use the newest "
                              "service utility now!!");
    return nullptr;
}

LoginOutcome LogIn(CComm& comm, const FoundAppliance& appliance, std::vector<NetInterface> via,
                   const LoginBlock& login, ServerSettings& record)
{
    comm.SetInterfaces(std::move(via));
    const auto select = BuildSelectRequest(appliance.serverId, appliance.replyCount);
    comm.Broadcast(select.data(), select.size());
    comm.EndExchange();

    // Only the chosen appliance's address may answer; other senders are skipped by the wait.
    comm.SetPeerFilter({appliance.sender});
    const auto block = BuildLoginBytes(login);
    comm.Broadcast(block.data(), block.size());
    // The extra byte takes the zero that WaitReply writes behind the datagram.
    std::array<std::uint8_t, kSettingsReplySize + 1> reply{};
    const int rc = comm.WaitReply(reply.data(), kSettingsReplySize, kLoginWaitMs);
    // After a failed wait LastReplyLength still describes an earlier datagram, so the span is made
    // empty instead.
    const std::span<const std::uint8_t> bytes(
        reply.data(), rc == 0 ? static_cast<std::size_t>(comm.LastReplyLength()) : 0);
    comm.EndExchange();
    comm.ClearPeerFilter();
    // A reply shorter than the record is no record: the same as no reply.
    const std::optional<std::int32_t> result = ReadLoginResult(bytes);
    if (!result || !record.Receive(bytes))
        return LoginOutcome::NoRecord;
    // The record is already stored here, so a refused login empties the password too.
    if (!appliance.newServer)
        record.adminPassword[0] = '\0';
    return *result == 0 ? LoginOutcome::Refused : LoginOutcome::Accepted;
}
