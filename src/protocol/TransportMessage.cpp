// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/TransportMessage.h"

#include <cerrno>
#include <cstring>

#include "protocol/NetInterfaces.h"
#include "protocol/UserText.h"

namespace {

// Lines are appended to the text one after the other, never as "\n" + std::string: GCC 12 at
// -O3 reports a false -Wrestrict for the insert at the front that this makes.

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
    const std::string to = Endpoint(s.destination);
    if (s.error != 0) {
        if (s.interfaceName.empty())
            return FillText(UserText("TransportMessage", "The request did not reach %1: %2."),
                            {to, Cause(s.error)});
        return FillText(UserText("TransportMessage", "The request did not reach %1 on %2: %3."),
                        {to, s.interfaceName, Cause(s.error)});
    }
    const std::string sent = std::to_string(s.sent);
    const std::string length = std::to_string(s.length);
    if (s.interfaceName.empty())
        return FillText(
            UserText("TransportMessage",
                     "The request did not reach %1: only %2 of its %3 bytes were sent."),
            {to, sent, length});
    return FillText(UserText("TransportMessage", "The request did not reach %1 on %2: only %3 of "
                                                 "its %4 bytes were sent."),
                    {to, s.interfaceName, sent, length});
}

std::string SendAdvice(int error)
{
    switch (error) {
    case ENETUNREACH:
    case EHOSTUNREACH:
    case EADDRNOTAVAIL:
        return UserText(
            "TransportMessage",
            "This computer has no route there: connect it to the appliance's network, or "
            "name that network's broadcast address with --broadcast.");
    case EPERM:
    case EACCES:
        return UserText(
            "TransportMessage",
            "A firewall of this computer refuses it: let UDP to port 7788 out (see \"No "
            "appliance found\" in man kx20-setup).");
    case ENODEV:
    case ENXIO:
        return UserText("TransportMessage",
                        "The interface is gone: check the network connection, then search again.");
    case EMSGSIZE:
        return UserText("TransportMessage", "The datagram is larger than the network can carry.");
    default:
        return UserText("TransportMessage",
                        "Check the computer's network connection, then try again.");
    }
}

} // namespace

std::string TransportMessage(const TransportFailure& failure)
{
    std::string text = UserText("CComm", failure.text);
    switch (failure.fault) {
    case TransportFault::ReplyBind:
        text += '\n';
        text += FillText(UserText("TransportMessage",
                                  "UDP port 7789 of this computer, where the answers "
                                  "arrive, could not be taken: %1."),
                         {Cause(failure.error)});
        text += '\n';
        if (failure.error == EADDRINUSE || failure.error == EACCES)
            text += UserText("TransportMessage",
                             "Another program holds it; find it with: ss -ulpn 'sport = "
                             ":7789' (see \"Bind error\" in man kx20-setup).");
        else
            text += UserText("TransportMessage",
                             "No answer can be received: close the wizard and start it again.");
        break;
    case TransportFault::Send: {
        std::size_t shown = 0;
        for (const SendFailure& s : failure.sends) {
            if (shown++ == kMostSendLines) {
                text += '\n';
                text += FillText(UserText("TransportMessage", "... and %1 more."),
                                 {std::to_string(failure.sends.size() - kMostSendLines)});
                break;
            }
            text += '\n';
            text += SendLine(s);
        }
        text += '\n';
        text += SendAdvice(failure.sends.empty() ? 0 : failure.sends.front().error);
        break;
    }
    case TransportFault::BroadcastSocket:
    case TransportFault::SocketOption:
        text += '\n';
        text += FillText(UserText("TransportMessage", "The system refused the request socket: %1."),
                         {Cause(failure.error)});
        text += '\n';
        text += UserText("TransportMessage",
                         "No request can leave: close the wizard and start it again.");
        break;
    }
    return text;
}
