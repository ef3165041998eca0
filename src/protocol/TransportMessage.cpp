// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/TransportMessage.h"

#include <cerrno>
#include <cstring>

#include "protocol/NetInterfaces.h"

namespace {

// Destinations named one a line; the rest are counted.
constexpr std::size_t kMostSendLines = 4;

std::string Cause(int error)
{
    return std::strerror(error);
}

// The texts are appended to one string piece by piece, never as "literal" + std::string:
// GCC 12 at -O3 reports a false -Wrestrict for the insert at the front that this makes.
void AppendEndpoint(std::string& text, const sockaddr_in& at)
{
    text += DottedAddress(at.sin_addr.s_addr);
    text += ':';
    text += std::to_string(ntohs(at.sin_port));
}

void AppendSendLine(std::string& text, const SendFailure& s)
{
    text += "\nThe request did not reach ";
    AppendEndpoint(text, s.destination);
    if (!s.interfaceName.empty()) {
        text += " on ";
        text += s.interfaceName;
    }
    if (s.error != 0) {
        text += ": ";
        text += Cause(s.error);
        text += '.';
        return;
    }
    text += ": only ";
    text += std::to_string(s.sent);
    text += " of its ";
    text += std::to_string(s.length);
    text += " bytes were sent.";
}

std::string SendAdvice(int error)
{
    switch (error) {
    case ENETUNREACH:
    case EHOSTUNREACH:
    case EADDRNOTAVAIL:
        return "This computer has no route there: connect it to the appliance's network, or "
               "name that network's broadcast address with --broadcast.";
    case EPERM:
    case EACCES:
        return "A firewall of this computer refuses it: let UDP to port 7788 out (see \"No "
               "appliance found\" in man kx20-setup).";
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
        text += "\nUDP port 7789 of this computer, where the answers arrive, could not be taken: ";
        text += Cause(failure.error);
        text += '.';
        if (failure.error == EADDRINUSE || failure.error == EACCES)
            text += "\nAnother program holds it; find it with: ss -ulpn 'sport = :7789' "
                    "(see \"Bind error\" in man kx20-setup).";
        else
            text += "\nNo answer can be received: close the wizard and start it again.";
        break;
    case TransportFault::Send: {
        std::size_t shown = 0;
        for (const SendFailure& s : failure.sends) {
            if (shown++ == kMostSendLines) {
                text += "\n... and ";
                text += std::to_string(failure.sends.size() - kMostSendLines);
                text += " more.";
                break;
            }
            AppendSendLine(text, s);
        }
        text += '\n';
        text += SendAdvice(failure.sends.empty() ? 0 : failure.sends.front().error);
        break;
    }
    case TransportFault::BroadcastSocket:
    case TransportFault::SocketOption:
        text += "\nThe system refused the request socket: ";
        text += Cause(failure.error);
        text += '.';
        text += "\nNo request can leave: close the wizard and start it again.";
        break;
    }
    return text;
}
