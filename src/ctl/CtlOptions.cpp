// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctl/CtlOptions.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cstddef>

#include "protocol/CComm.h"
#include "protocol/NetInterfaces.h"
#include "protocol/ServerSettings.h"
#include "resources/TextVariants.h"

namespace {

// The commands an option belongs to.
enum Scope : unsigned {
    // Zero rather than a set of bits: ParseCtlOptions skips the scope test for kAny, because
    // masking 0 with a command would refuse the option everywhere.
    kAny = 0,
    // One bit per command, so an option of several commands carries the or of theirs and a single
    // & tells whether a command is among them.
    kList = 1u << 0,
    kShow = 1u << 1,
    kSetup = 1u << 2,
    kService = 1u << 3,
    // Options with this scope are refused for list.
    kLogin = kShow | kSetup | kService,
    kApply = kSetup | kService,
};

// An option the parser accepts: found by name, it decides how the argument is read and is held
// against the command once that is known.
struct OptionSpec {
    const char* name; // without the dashes
    // True: the value is what follows "=" or, without one, the next argument. False: "--name=..."
    // is refused.
    bool takesValue;
    unsigned scope;
};

constexpr OptionSpec kOptions[] = {
    {"json", false, kAny},           {"settings", true, kApply},
    {"set", true, kApply},           {"package", true, kApply},
    {"dry-run", false, kApply},      {"each-new", false, kSetup},
    {"yes", false, kApply},          {"user", true, kLogin},
    {"password-file", true, kLogin}, {"password-stdin", false, kLogin},
    {"password-env", true, kLogin},  {"broadcast", true, kAny},
    {"interface", true, kAny},       {"lang", true, kAny},
    {"timeout", true, kAny},         {"help", false, kAny},
    {"version", false, kAny},
};

// Names match in full, so "--pass" is unknown rather than short for a longer one. The pointer
// leads into the static table and stays valid, which lets ParseCtlOptions keep it for its later
// scope check. Null means unknown.
const OptionSpec* FindOption(const std::string& name)
{
    for (const OptionSpec& spec : kOptions) {
        if (name == spec.name)
            return &spec;
    }
    return nullptr;
}

// The command's bit, to test against an option's scope. None gives 0, which shares no bit with any
// scope.
unsigned ScopeOf(CtlCommand command)
{
    switch (command) {
    case CtlCommand::List:
        return kList;
    case CtlCommand::Show:
        return kShow;
    case CtlCommand::Setup:
        return kSetup;
    case CtlCommand::Service:
        return kService;
    case CtlCommand::None:
        break;
    }
    return 0;
}

// Names the commands of a scope for an error message, in the fixed order below. kApply gives
// "setup and service"; kLogin gives "show, setup and service", with " and " before the last name
// and a comma before the middle one.
std::string CommandsOf(unsigned scope)
{
    std::vector<std::string> names;
    if ((scope & kList) != 0)
        names.push_back("list");
    if ((scope & kShow) != 0)
        names.push_back("show");
    if ((scope & kSetup) != 0)
        names.push_back("setup");
    if ((scope & kService) != 0)
        names.push_back("service");
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

// The variant --lang names; 0 for none the program has.
int GivenVariant(const std::string& text)
{
    int id = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, id);
    // The number must fill the text: "1033x" stops before the x, and " 1033" fails at the blank,
    // since from_chars skips no white space. An empty text fails too, so an absent --lang gives 0.
    if (ec != std::errc() || ptr != end)
        return 0;
    // A well-formed number must still be in the program's table; otherwise the result is 0, as for
    // no number.
    for (const StringVariant& variant : StringVariants()) {
        if (variant.id == id)
            return id;
    }
    return 0;
}

// The variant numbers for the user: "1028, 1031, 1040, 1041 or 1033".
std::string VariantList()
{
    const std::vector<StringVariant>& variants = StringVariants();
    std::string text;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (i > 0)
            text += i + 1 == variants.size() ? " or " : ", ";
        text += std::to_string(variants[i].id);
    }
    return text;
}

// The seconds of --timeout: a positive decimal number up to kMaxTimeoutSeconds, read in full.
std::optional<double> GivenSeconds(const std::string& text)
{
    double seconds = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, seconds, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || !(seconds > 0) || seconds > kMaxTimeoutSeconds)
        return std::nullopt;
    return seconds;
}

void Store(CtlOptions& o, const std::string& name, const std::string& value)
{
    if (name == "json")
        o.json = true;
    else if (name == "settings")
        o.settingsFile = value;
    else if (name == "set")
        o.sets.push_back(value);
    else if (name == "package")
        o.packageFile = value;
    else if (name == "dry-run")
        o.dryRun = true;
    else if (name == "each-new")
        o.eachNew = true;
    else if (name == "yes")
        o.yes = true;
    else if (name == "user")
        o.user = value;
    else if (name == "password-file")
        o.passwordFile = value;
    else if (name == "password-stdin")
        o.passwordStdin = true;
    else if (name == "password-env")
        o.passwordEnv = value;
    else if (name == "broadcast")
        o.broadcast.push_back(value);
    else if (name == "interface")
        o.interfaces.push_back(value);
    else if (name == "lang")
        o.lang = value;
    else if (name == "timeout")
        o.timeout = GivenSeconds(value);
    else if (name == "help")
        o.help = true;
    else if (name == "version")
        o.version = true;
}

// Checks what needs the command and its options together, and returns the message for the user,
// empty when nothing is wrong. words starts with the command and must not be empty: the unsigned
// count below would wrap round. The first problem found is the one reported, the command's
// arguments coming before the options.
std::string CheckCommand(const CtlOptions& o, const std::vector<std::string>& words)
{
    const std::size_t args = words.size() - 1;
    switch (o.command) {
    case CtlCommand::List:
        if (args != 0)
            return "list takes no argument, not \"" + words[1] + "\"";
        break;
    case CtlCommand::Show:
        if (args != 1)
            return "show takes one APPLIANCE: a host name, an address, an identifier or new";
        break;
    case CtlCommand::Setup:
        // The right number of words depends on --each-new: with it none may follow the command,
        // without it exactly one must.
        if (o.eachNew && args != 0)
            return "setup --each-new sets up every new appliance: it takes no APPLIANCE";
        if (!o.eachNew && args != 1)
            return "setup takes one APPLIANCE (a host name, an address, an identifier or new), "
                   "or --each-new";
        // An empty file name counts as none, so "--settings=" alone does not satisfy this.
        if (o.settingsFile.empty() && o.sets.empty())
            return "setup needs the settings to send: --settings FILE, --set FIELD=VALUE or both";
        break;
    case CtlCommand::Service:
        // The count is tested first, so words[2] is read only when it exists.
        if (args != 2 || ServiceOperation(words[2]) == 0)
            return "service takes APPLIANCE and one of disk, backup, restore, firmware, reset";
        break;
    case CtlCommand::None:
        break;
    }
    // Counts the sources given. --password-env together with --password-stdin makes 2, and the
    // line is refused rather than one of them picked silently.
    const int passwordSources = (o.passwordFile.empty() ? 0 : 1) + (o.passwordStdin ? 1 : 0) +
                                (o.passwordEnv.empty() ? 0 : 1);
    if (passwordSources > 1)
        return "give the password one way only: --password-file, --password-stdin or "
               "--password-env";
    // user is an optional, so --user with an empty name still counts as given. --user without a
    // password source passes here.
    if (passwordSources == 1 && !o.user)
        return "a password goes with --user NAME";
    for (const std::string& name : o.interfaces) {
        if (!IsInterfaceName(name))
            return "--interface takes a network interface name such as eth0, not \"" + name +
                   "\" (ip -4 addr lists them)";
    }
    // An empty --lang is treated as absent; CtlVariant then follows the locale.
    if (!o.lang.empty() && GivenVariant(o.lang) == 0)
        return "--lang takes one of " + VariantList() + ", not \"" + o.lang + "\"";
    // The addresses are tried on a CComm that lives only for this statement, so the transport
    // class itself judges them and no second address parser is needed here.
    if (CComm probe; !probe.SetDestinations(o.broadcast))
        return "--broadcast takes an IPv4 address such as 127.255.255.255";
    return {};
}

} // namespace

// GivenVariant returns 0 for an empty, malformed or unknown ID, so those cases fall through to the
// locale, also when ParseCtlOptions has refused the line.
int CtlVariant(const CtlOptions& options)
{
    if (const int given = GivenVariant(options.lang); given != 0)
        return given;
    return VariantForLocale(MessagesLocaleFromEnvironment());
}

// Exact lower-case words; anything else gives 0, which CheckCommand turns into a usage error.
int ServiceOperation(const std::string& word)
{
    if (word == "disk")
        return kOpDiskService;
    if (word == "backup")
        return kOpBackup;
    if (word == "restore")
        return kOpRestore;
    if (word == "firmware")
        return kOpFirmwareUpdate;
    if (word == "reset")
        return kOpFlashReset;
    return 0;
}

// Codes count from 1 and items from 0: reset, code 5, is item 4. A code outside the service range
// gives -1. Test and subtraction rely on the codes being consecutive from disk to reset.
int ServiceItemOf(int operation)
{
    return operation >= kOpDiskService && operation <= kOpFlashReset ? operation - 1 : -1;
}

CtlOptions ParseCtlOptions(const std::vector<std::string>& args)
{
    CtlOptions o;
    std::vector<std::string> words;
    std::vector<const OptionSpec*> given;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name;
        std::optional<std::string> value;
        if (arg == "-h") {
            name = "help";
        } else if (arg == "-v") {
            name = "version";
        } else if (arg.rfind("--", 0) == 0) {
            name = arg.substr(2);
            if (const auto eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name.resize(eq);
            }
        } else {
            o.error = "unknown option " + arg;
            return o;
        }
        const OptionSpec* spec = FindOption(name);
        if (spec == nullptr) {
            o.error = "unknown option --" + name;
            return o;
        }
        if (spec->takesValue && !value) {
            if (i + 1 >= args.size()) {
                o.error = "--" + name + " needs a value";
                return o;
            }
            value = args[++i];
        } else if (!spec->takesValue && value) {
            o.error = "--" + name + " takes no value";
            return o;
        }
        given.push_back(spec);
        Store(o, name, value.value_or(std::string()));
        if (name == "timeout" && !o.timeout) {
            o.error =
                "--timeout takes a number of seconds such as 30 or 0.5, not \"" + *value + "\"";
            return o;
        }
    }
    if (o.help || o.version)
        return o;
    if (words.empty()) {
        o.error = "no command: list, show, setup or service";
        return o;
    }
    const std::string& command = words.front();
    if (command == "list")
        o.command = CtlCommand::List;
    else if (command == "show")
        o.command = CtlCommand::Show;
    else if (command == "setup")
        o.command = CtlCommand::Setup;
    else if (command == "service")
        o.command = CtlCommand::Service;
    else {
        o.error = "unknown command \"" + command + "\": list, show, setup or service";
        return o;
    }
    for (const OptionSpec* spec : given) {
        if (spec->scope != kAny && (spec->scope & ScopeOf(o.command)) == 0) {
            o.error = std::string("--") + spec->name + " is an option of " +
                      CommandsOf(spec->scope) + ", not of " + command;
            return o;
        }
    }
    if (words.size() > 1)
        o.appliance = words[1];
    if (o.command == CtlCommand::Service && words.size() > 2)
        o.operation = words[2];
    o.error = CheckCommand(o, words);
    return o;
}

std::string CtlUsageText()
{
    return "Usage: kx20ctl [options] list\n"
           "       kx20ctl [options] show APPLIANCE\n"
           "       kx20ctl [options] setup APPLIANCE [--settings FILE] [--set FIELD=VALUE]...\n"
           "       kx20ctl [options] setup --each-new [--settings FILE] [--set FIELD=VALUE]...\n"
           "       kx20ctl [options] service APPLIANCE disk|backup|restore|firmware|reset\n"
           "Finds KX20 server appliances on the local network, shows them and sets them up\n"
           "or services them, as the wizard kx20-setup does, from scripts and terminals.\n"
           "\n"
           "APPLIANCE is a host name, an address, an identifier, or new (the one new\n"
           "appliance found).\n"
           "\n"
           "Options:\n"
           "  --json                 print the result as JSON on standard output\n"
           "  --settings FILE        a settings profile (as the wizard saves it) to send over\n"
           "                         the appliance's own settings\n"
           "  --set FIELD=VALUE      one field of the settings (repeatable), after the\n"
           "                         profile's; with --each-new, {n} in VALUE is the number\n"
           "                         of the appliance (1, 2, ...). Passwords go in the profile\n"
           "  --package FILE         the package to send (setup and disk: setup.pkg in the\n"
           "                         current folder by default); firmware: the patch file\n"
           "  --dry-run              print what would change on the appliance; send nothing\n"
           "  --each-new             set up every new appliance found, one after the other,\n"
           "                         find each again under its new name, print a summary\n"
           "  --yes                  start work that cannot be undone (flash-card reset, disk\n"
           "                         cleaning or partitioning, firmware update) without asking\n"
           "  --user NAME            the user name of a configured appliance's login\n"
           "  --password-file FILE   read the login's password from the first line of FILE\n"
           "  --password-stdin       read the login's password from standard input\n"
           "  --password-env NAME    read the login's password from environment variable NAME\n"
           "  --broadcast ADDR       send requests to this broadcast address (repeatable)\n"
           "                         instead of 255.255.255.255 out of every interface\n"
           "  --interface NAME       search on this network interface only (repeatable)\n"
           "  --lang ID              the appliance's texts in the code page of the wizard's\n"
           "                         variant ID: " +
           VariantList() +
           "\n"
           "                         (default: from LC_ALL, LC_MESSAGES or LANG)\n"
           "  --timeout SECONDS      end the whole command after SECONDS (exit status 3),\n"
           "                         saying what was sent and what was not\n"
           "  -v, --version          print the version and exit\n"
           "  -h, --help             print this help and exit\n"
           "\n"
           "Exit status: 0 success, 1 the appliance reported an error, 2 bad usage, 3 no\n"
           "appliance or no answer, 4 login refused, 5 the transfer failed.\n"
           "Appliances answer on UDP port 7789: a firewall must let it in.\n";
}
