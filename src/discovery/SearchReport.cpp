// SPDX-License-Identifier: GPL-3.0-or-later
#include "discovery/SearchReport.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t kMostInterfaceLines = 3;

QString Tr(const char* text)
{
    return QCoreApplication::translate("CViewHostPage", text);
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
    return Tr("%1 and %2").arg(names.join(QStringLiteral(", ")), last);
}

QString Destinations(const std::vector<std::string>& destinations)
{
    QStringList texts;
    for (const std::string& d : destinations)
        texts << QString::fromStdString(d);
    return texts.join(QStringLiteral(", "));
}

// "eth0: 10.77.0.1, broadcast 10.77.0.255"
QString InterfaceLine(const NetInterface& i)
{
    QString line = Tr("%1: %2, broadcast %3")
                       .arg(Name(i), QString::fromStdString(DottedAddress(i.address)),
                            QString::fromStdString(DottedAddress(i.broadcast)));
    if (!i.running)
        line += Tr(" (no link)");
    return line;
}

} // namespace

QString SearchingText(int found)
{
    return Tr("Searching\u2026 %1 found").arg(found);
}

QString FoundText(int found, const SearchPlan& plan)
{
    if (plan.via.empty())
        return Tr("%1 found.").arg(found);
    return Tr("%1 found, searched on %2.").arg(found).arg(Names(plan.via));
}

QString DroppedAnswersText(std::uint32_t dropped)
{
    return Tr("Some appliances may be missing: the system dropped %1 of the answers. Press "
              "\"Search again\" to find them.")
        .arg(dropped);
}

QString NothingFoundText(const SearchPlan& plan, const std::vector<std::string>& destinations)
{
    QStringList lines;
    if (plan.SendsNothing()) {
        lines << Tr("No request went out: no interface given with --interface can broadcast.");
    } else if (plan.destinations && plan.via.empty()) {
        lines << Tr("Nothing answered at %1 (--broadcast).").arg(Destinations(destinations));
    } else if (plan.via.empty()) {
        lines << Tr("No network interface of this computer can broadcast: none is up with an "
                    "IPv4 address. Connect it to the appliance's network.");
    } else {
        lines << (plan.destinations
                      ? Tr("Nothing answered at %1. Searched on:").arg(Destinations(destinations))
                      : Tr("Nothing answered. Searched on:"));
        // The first few in full; the page has room for no more.
        const std::size_t shown = std::min<std::size_t>(plan.via.size(), kMostInterfaceLines);
        for (std::size_t k = 0; k < shown; ++k)
            lines << InterfaceLine(plan.via[k]);
        if (shown < plan.via.size()) {
            lines << Tr("and %1 more: %2")
                         .arg(plan.via.size() - shown)
                         .arg(Names({plan.via.begin() + static_cast<std::ptrdiff_t>(shown),
                                     plan.via.end()}));
        }
    }
    for (const std::string& refused : plan.refused)
        lines << Tr("Not searched: %1.").arg(QString::fromLocal8Bit(refused.c_str()));
    if (!plan.SendsNothing() && !(plan.via.empty() && !plan.destinations)) {
        lines << Tr("Likely causes: a firewall dropping the answers to UDP port 7789, the "
                    "appliance on another network, or Wi-Fi client isolation. See \"No "
                    "appliance found\" in the README.");
    } else {
        lines << Tr("See \"No appliance found\" in the README.");
    }
    return lines.join(QLatin1Char('\n'));
}

QString NothingFoundMessageDetail(const SearchPlan& plan,
                                  const std::vector<std::string>& destinations)
{
    // English, as the message's first line.
    QString why;
    if (plan.SendsNothing()) {
        why = QStringLiteral("No request went out on the interfaces given with --interface.");
    } else if (plan.destinations && plan.via.empty()) {
        why = QStringLiteral("No appliance answered at %1.").arg(Destinations(destinations));
    } else if (plan.via.empty()) {
        why = QStringLiteral("No network interface of this computer can broadcast.");
    } else {
        QStringList names;
        for (const NetInterface& i : plan.via)
            names << Name(i);
        why = QStringLiteral("No appliance answered on %1.").arg(names.join(QStringLiteral(", ")));
    }
    return why + QLatin1Char('\n') +
           QStringLiteral("The page now shows, below the list, what was searched and what to "
                          "check.");
}
