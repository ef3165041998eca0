// SPDX-License-Identifier: GPL-3.0-or-later
#include "Options.h"

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <iterator>

const char* const kUsage =
    "Usage: kx20-appliance --config FILE [options]\n"
    "Emulates KX20 appliances on the LAN: answers discovery, login, package transfer and\n"
    "settings messages as the appliances described in FILE (JSON) do.\n"
    "\n"
    "  --config FILE            the appliances to emulate (required)\n"
    "  --bind ADDR              listen on this IPv4 address (default 0.0.0.0)\n"
    "  --port N                 listen on this UDP port (default 7788)\n"
    "  --reply-port N           send answers to this port of the request's sender (default 7789)\n"
    "  --state DIR              keep records, packages and state files here (default: a fresh\n"
    "                           temporary folder, removed at exit); one that exists must be\n"
    "                           yours and writable by nobody else\n"
    "  --trace FILE             write one JSON line per datagram in and out (passwords masked);\n"
    "                           never through a symbolic link, nor into a file not yours\n"
    "  --strict                 exit with status 1 when a protocol violation was seen\n"
    "  --exit-after-seconds N   end after N seconds\n"
    "  --version                print the version and exit\n"
    "  -h, --help               print this text and exit\n"
    "\n"
    "SIGINT and SIGTERM end it cleanly. At exit it prints \"sent: N\" and \"violations: N\".\n";

namespace {

bool ParseInt(const std::string& text, long min, long max, long& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The ptr test demands that the whole text was used: "80x" stops at the x and is refused.
    // Empty text and numbers too big for a long fail through ec. A number out of range has already
    // been written to out, so callers must look at the result first.
    return ec == std::errc() && ptr == end && out >= min && out <= max;
}

bool IsIpv4(const std::string& text)
{
    in_addr a{};
    // inet_pton returns 1 only for a full dotted address, so host names and short forms such as
    // "10.1" are refused.
    return inet_pton(AF_INET, text.c_str(), &a) == 1;
}

// Keep this in step with TakeValue(): a name added here without a branch there falls into the last
// else and is read as a number of seconds.
const char* const kOptionsWithValue[] = {
    "--config", "--bind", "--port", "--reply-port", "--state", "--trace", "--exit-after-seconds"};

bool TakesValue(const std::string& option)
{
    return std::find(std::begin(kOptionsWithValue), std::end(kOptionsWithValue), option) !=
           std::end(kOptionsWithValue);
}

// Stores the value of one option; false when the value is not valid for it.
bool TakeValue(const std::string& option, const std::string& value, Options& o)
{
    long n = 0;
    if (option == "--config") {
        o.configPath = value;
    } else if (option == "--state") {
        o.stateDir = value;
    } else if (option == "--trace") {
        o.tracePath = value;
    } else if (option == "--bind") {
        if (!IsIpv4(value))
            return false;
        o.server.bindAddress = value;
    } else if (option == "--port" || option == "--reply-port") {
        // The range makes the cast to 16 bits lossless, and port 0 is refused.
        if (!ParseInt(value, 1, 65535, n))
            return false;
        (option == "--port" ? o.server.port : o.server.replyPort) = static_cast<std::uint16_t>(n);
    } else {
        // The upper limit is seven days, 604800 seconds.
        if (!ParseInt(value, 1, 7 * 24 * 3600, n))
            return false;
        o.exitAfterSeconds = static_cast<int>(n);
    }
    return true;
}

} // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Returns at once, so help and version work without --config and whatever follows them is
        // not checked. A mistake earlier on the line is still reported first.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return o;
        }
        if (arg == "--version") {
            o.version = true;
            return o;
        }
        if (arg == "--strict") {
            o.strict = true;
            continue;
        }
        if (!TakesValue(arg)) {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as the value even if it looks like an option: "--state
        // --help" names a folder "--help". A repeated option overwrites the earlier value.
        if (!TakeValue(arg, args[i + 1], o)) {
            error = "bad value for " + arg + ": " + args[i + 1];
            return std::nullopt;
        }
        // Steps over the value, which would otherwise be read as an option in the next round.
        ++i;
    }
    // An empty path given explicitly counts as missing too.
    if (o.configPath.empty()) {
        error = "--config FILE is required";
        return std::nullopt;
    }
    return o;
}
