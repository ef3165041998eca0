// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/ApplianceChoice.h"

#include <arpa/inet.h>
#include <cctype>
#include <charconv>

#include "ctl/CtlNetwork.h"
#include "ctl/RecordText.h"
#include "ctl/TerminalText.h"
#include "protocol/NetInterfaces.h"
#include "protocol/PackageLookup.h"

namespace {

// Matches the user's words against the found appliances and words the outcome. ChooseAppliance
// gathers the indexes that fit and returns one only when it is the sole match; otherwise the
// failure lists candidates through List and DescribeAppliance. Fits lets the form of the words
// decide: a whole number is an identifier, a dotted address is the sender, and anything else is a
// host name. There is no fallback between them, so a host named "7" cannot be chosen by that name.
bool Fits(const FoundAppliance& a, const std::string& words)
{
    std::int32_t id = 0;
    const char* end = words.data() + words.size();
    if (const auto [at, ec] = std::from_chars(words.data(), end, id);
        ec == std::errc() && at == end)
        return a.serverId == id;
    in_addr address{};
    // inet_pton gives network byte order, so `sender` must hold that order as well.
    if (inet_pton(AF_INET, words.c_str(), &address) == 1)
        return a.sender == address.s_addr;
    return !a.newServer && SameIgnoringCase(ToUtf8(a.hostName), words);
}

std::string List(const std::vector<const FoundAppliance*>& appliances, const CtlNetwork& network)
{
    std::string text;
    for (const FoundAppliance* a : appliances)
        text += "\n  " + DescribeAppliance(*a, network);
    return text;
}

} // namespace

std::string DescribeAppliance(const FoundAppliance& appliance, const CtlNetwork& network)
{
    std::string where = DottedAddress(appliance.sender);
    if (const std::string name = network.InterfaceOf(appliance); !name.empty())
        where += " on " + name;
    const std::string who = appliance.newServer ? "a new appliance" : ToUtf8(appliance.hostName);
    return TerminalText(who + " (id " + std::to_string(appliance.serverId) + ", " + where + ")");
}

std::variant<std::size_t, CtlFailure> ChooseAppliance(const std::vector<FoundAppliance>& found,
                                                      const std::string& words,
                                                      const CtlNetwork& network)
{
    std::vector<const FoundAppliance*> all;
    std::vector<std::size_t> fitting;
    for (std::size_t i = 0; i < found.size(); ++i) {
        all.push_back(&found[i]);
        // "new" is taken as the keyword before Fits sees it, so it does not select an appliance
        // whose host name is "new".
        if (words == "new" ? found[i].newServer : Fits(found[i], words))
            fitting.push_back(i);
    }
    if (fitting.size() == 1)
        return fitting.front();
    if (fitting.empty()) {
        const std::string what =
            words == "new" ? "no new appliance answered" : "no appliance " + words + " answered";
        return CtlFailure{kExitNoAnswer, what + "; found:" + List(all, network)};
    }
    std::vector<const FoundAppliance*> several;
    for (std::size_t i : fitting)
        several.push_back(&found[i]);
    const std::string what = words == "new" ? "several new appliances answered"
                                            : "several appliances fit \"" + words + "\"";
    return CtlFailure{kExitUsage,
                      what + "; name one by its address or identifier:" + List(several, network)};
}
