// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/TransportMessage.h"

#include <cerrno>
#include <cstring>

#include "protocol/NetInterfaces.h"

namespace {

// Destinations named one a line; the rest are counted.
constexpr std::size_t kMostSendLines = 4;

// Builds the text shown for a transport failure: the short text first, then the cause, then advice
// on what to do. TransportMessage chooses the wording by the kind of fault; for failed sends it
// adds a line per destination through SendLine and closes with SendAdvice.
std::string Cause(int error)
{
    return std::strerror(error);
}

std::string Endpoint(const sockaddr_in& at)
{
    // Address and port are stored in network byte order; ntohs turns the port into the host's
    // order before it is printed.
    return DottedAddress(at.sin_addr.s_addr) + ":" + std::to_string(ntohs(at.sin_port));
}

std::string SendLine(const SendFailure& s)
{
    std::string line = "The request did not reach " + Endpoint(s.destination);
    if (!s.interfaceName.empty())
        line += " on " + s.interfaceName;
    // An error of 0 means that the call itself succeeded but took only part of the datagram, so
    // there is no system cause to quote and the byte counts are given instead.
    if (s.error != 0)
        return line + ": " + Cause(s.error) + ".";
    return line + ": only " + std::to_string(s.sent) + " of its " + std::to_string(s.length) +
           " bytes were sent.";
}

std::string SendAdvice(int error)
{
    // Groups the errno values by what the user can do about them, not by their cause.
    switch (error) {
    case ENETUNREACH:
    case EHOSTUNREACH:
    case EADDRNOTAVAIL:
        return "This computer has no route there: connect it to the appliance's network, or "
               "name that network's broadcast address with --broadcast.";
    case EPERM:
    case EACCES:
        return "A firewall of this computer refuses it: let UDP to port 7788 out (README, \"No "
               "appliance found\").";
    case ENODEV:
    case ENXIO:
        return "The interface is gone: check the network connection, then search again.";
    case EMSGSIZE:
        return "The datagram is larger than the network can carry.";
    default:
        return "Check the computer's network connection, then try again.";
    }
}

} // namespace

std::string TransportMessage(const TransportFailure& failure)
{
    std::string text = failure.text;
    switch (failure.fault) {
    case TransportFault::ReplyBind:
        text += "\nUDP port 7789 of this computer, where the answers arrive, could not be "
                "taken: " +
                Cause(failure.error) + ".";
        if (failure.error == EADDRINUSE || failure.error == EACCES)
            text += "\nAnother program holds it; find it with: ss -ulpn 'sport = :7789' "
                    "(README, \"Bind error\").";
        else
            text += "\nNo answer can be received: close the wizard and start it again.";
        break;
    case TransportFault::Send: {
        std::size_t shown = 0;
        for (const SendFailure& s : failure.sends) {
            // The counter is compared before it is raised, so the fifth failure triggers the
            // summary. With six failures, four are listed and "... and 2 more." follows; with
            // exactly four, no summary appears.
            if (shown++ == kMostSendLines) {
                text +=
                    "\n... and " + std::to_string(failure.sends.size() - kMostSendLines) + " more.";
                break;
            }
            text += "\n" + SendLine(s);
        }
        // One piece of advice closes the message, chosen by the first failure even when later ones
        // differ. An empty list, like a partial send, passes 0 and gets the general advice.
        text += "\n" + SendAdvice(failure.sends.empty() ? 0 : failure.sends.front().error);
        break;
    }
    case TransportFault::BroadcastSocket:
    case TransportFault::SocketOption:
        text += "\nThe system refused the request socket: " + Cause(failure.error) + ".";
        text += "\nNo request can leave: close the wizard and start it again.";
        break;
    }
    return text;
}
