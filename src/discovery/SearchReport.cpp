// SPDX-License-Identifier: GPL-3.0-or-later
#include "discovery/SearchReport.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

// Turns a search plan and a count into the sentences the server list page shows. NothingFoundText
// and NothingFoundMessageDetail test the plan in the same order: nothing to send, destinations
// without an interface, no interface at all, and last the interfaces that were searched. Later
// cases rely on the earlier ones having failed, so both functions must keep the order and stay in
// step. The page's texts go through Tr, while the message box detail stays English.
constexpr std::size_t kMostInterfaceLines = 3;

// The server list page shows these texts; kx20ctl, with no translator, shows them in English.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(CViewHostPage)
};

// Between the items of a list of names or addresses.
QString ListSeparator()
{
    return Text::tr(", ");
}

QString Name(const NetInterface& i)
{
    return QString::fromLocal8Bit(i.name.c_str());
}

// "eth0 and wlan0", "eth0, eth1 and wlan0"
QString Names(const std::vector<NetInterface>& interfaces)
{
    QStringList names;
    for (const NetInterface& i : interfaces)
        names << Name(i);
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return Text::tr("%1 and %2").arg(names.join(ListSeparator()), last);
}

QString Destinations(const std::vector<std::string>& destinations)
{
    QStringList texts;
    for (const std::string& d : destinations)
        texts << QString::fromStdString(d);
    return texts.join(ListSeparator());
}

// "eth0: 10.77.0.1, broadcast 10.77.0.255"
QString InterfaceLine(const NetInterface& i)
{
    QString line = Text::tr("%1: %2, broadcast %3")
                       .arg(Name(i), QString::fromStdString(DottedAddress(i.address)),
                            QString::fromStdString(DottedAddress(i.broadcast)));
    if (!i.running)
        line += Text::tr(" (no link)");
    return line;
}

} // namespace

QString SearchingText(int found)
{
    return Text::tr("Searching\u2026 %1 found").arg(found);
}

QString FoundText(int found, const SearchPlan& plan)
{
    if (plan.via.empty())
        return Text::tr("%1 found.").arg(found);
    return Text::tr("%1 found, searched on %2.").arg(found).arg(Names(plan.via));
}

QString DroppedAnswersText(std::uint32_t dropped)
{
    return Text::tr("Some appliances may be missing: the system dropped %1 of the answers. Press "
                    "\"Search again\" to find them.")
        .arg(dropped);
}

QString NothingFoundText(const SearchPlan& plan, const std::vector<std::string>& destinations)
{
    QStringList lines;
    if (plan.SendsNothing()) {
        lines << Text::tr(
            "No request went out: no interface given with --interface can broadcast.");
    } else if (plan.destinations && plan.via.empty()) {
        lines << Text::tr("Nothing answered at %1 (--broadcast).").arg(Destinations(destinations));
    } else if (plan.via.empty()) {
        lines << Text::tr("No network interface of this computer can broadcast: none is up with an "
                          "IPv4 address. Connect it to the appliance's network.");
    } else {
        lines << (plan.destinations ? Text::tr("Nothing answered at %1. Searched on:")
                                          .arg(Destinations(destinations))
                                    : Text::tr("Nothing answered. Searched on:"));
        // The first few in full; the page has room for no more.
        const std::size_t shown = std::min<std::size_t>(plan.via.size(), kMostInterfaceLines);
        for (std::size_t k = 0; k < shown; ++k)
            lines << InterfaceLine(plan.via[k]);
        if (shown < plan.via.size()) {
            lines << Text::tr("and %1 more: %2")
                         .arg(plan.via.size() - shown)
                         .arg(Names({plan.via.begin() + static_cast<std::ptrdiff_t>(shown),
                                     plan.via.end()}));
        }
    }
    for (const std::string& refused : plan.refused)
        lines << Text::tr("Not searched: %1.").arg(QString::fromLocal8Bit(refused.c_str()));
    if (!plan.SendsNothing() && !(plan.via.empty() && !plan.destinations)) {
        lines << Text::tr("Likely causes: a firewall dropping the answers to UDP port 7789, the "
                          "appliance on another network, or Wi-Fi client isolation. See \"No "
                          "appliance found\" in man kx20-setup.");
    } else {
        lines << Text::tr("See \"No appliance found\" in man kx20-setup.");
    }
    return lines.join(QLatin1Char('\n'));
}

QString PortUnavailableText(int error)
{
    if (error == EADDRINUSE || error == EACCES) {
        return Text::tr(
            "UDP port 7789, where the appliances' answers arrive, is used by another "
            "program: no appliance can be found while it holds the port. Find it with:\n"
            "ss -ulpn 'sport = :7789'\nClose it, then press Search again.");
    }
    const QString cause =
        error > 0 ? QString::fromLocal8Bit(std::strerror(error)) : Text::tr("unknown");
    return Text::tr(
               "UDP port 7789, where the appliances' answers arrive, could not be opened (%1): no "
               "appliance can be found. Press Search again to try once more.")
        .arg(cause);
}

QString NothingFoundMessageDetail(const SearchPlan& plan,
                                  const std::vector<std::string>& destinations)
{
    QString why;
    if (plan.SendsNothing()) {
        why = Text::tr("No request went out on the interfaces given with --interface.");
    } else if (plan.destinations && plan.via.empty()) {
        why = Text::tr("No appliance answered at %1.").arg(Destinations(destinations));
    } else if (plan.via.empty()) {
        why = Text::tr("No network interface of this computer can broadcast.");
    } else {
        QStringList names;
        for (const NetInterface& i : plan.via)
            names << Name(i);
        why = Text::tr("No appliance answered on %1.").arg(names.join(ListSeparator()));
    }
    return why + QLatin1Char('\n') +
           Text::tr("The page now shows, below the list, what was searched and what to check.");
}
