// SPDX-License-Identifier: GPL-3.0-or-later
#include "Config.h"

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "RecordFields.h"
#include "Text.h"
#include "protocol/Messages.h"

using nlohmann::json;

namespace {

// Configured twice as well, 100 replies make 200 datagrams for one request.
constexpr int kMaxDiscoveryReplies = 100;
// One day, 86,400,000 ms, which fits an int; ParseResults narrows the checked value to that type.
constexpr int kMaxDelayMs = 24 * 3600 * 1000;
constexpr int kMaxHoldBackEvery = 1000000;

// Reading of one JSON object that names the place of every error and refuses unknown keys.
class Reader {
public:
    // Keeps a reference to the object, which must outlive the reader. The type check comes first,
    // so the methods can rely on having an object.
    Reader(const json& object, std::string where) : m_object(object), m_where(std::move(where))
    {
        if (!m_object.is_object())
            Fail("expected an object");
    }

    [[noreturn]] void Fail(const std::string& why) const
    {
        throw ConfigError(m_where + ": " + why);
    }

    // Places nest by dots, so an error in a nested object reads like
    // "appliances[0].faults.chunks[2]: ...".
    std::string Where(const std::string& key) const { return m_where + "." + key; }

    // Marks the key as known even when it is absent. Every optional key must be looked up before
    // RefuseUnknownKeys runs, or a file that uses it is refused. A key present with the value null
    // gives a pointer to that null, not nullptr.
    const json* Find(const std::string& key)
    {
        m_seen.insert(key);
        const auto it = m_object.find(key);
        return it == m_object.end() ? nullptr : &*it;
    }

    const json& Require(const std::string& key)
    {
        const json* value = Find(key);
        if (value == nullptr)
            Fail("\"" + key + "\" is missing");
        return *value;
    }

    // Both bounds are allowed values. The comparison is made in 64 bits, so a caller whose bounds
    // fit int or int32 can narrow the result without changing it.
    std::int64_t Integer(const std::string& key, const json& value, std::int64_t min,
                         std::int64_t max) const
    {
        // A number written with a fraction, such as 1.0, is not an integer to the parser and is
        // refused.
        if (!value.is_number_integer())
            throw ConfigError(Where(key) + ": expected an integer");
        const auto v = value.get<std::int64_t>();
        if (v < min || v > max)
            throw ConfigError(Where(key) + ": must be from " + std::to_string(min) + " to " +
                              std::to_string(max));
        return v;
    }

    // A text as 8-bit bytes, at most maxBytes long.
    std::string Bytes(const std::string& key, const json& value, std::size_t maxBytes) const
    {
        if (!value.is_string())
            throw ConfigError(Where(key) + ": expected a text");
        // The length is checked after the conversion, so it counts the 8-bit bytes sent on the
        // wire: an e with an acute accent is one byte here, though two in the UTF-8 of the file.
        const std::optional<std::string> bytes = BytesFromJsonText(value.get<std::string>());
        if (!bytes)
            throw ConfigError(Where(key) + ": holds a character above U+00FF");
        if (bytes->size() > maxBytes)
            throw ConfigError(Where(key) + ": longer than " + std::to_string(maxBytes) + " bytes");
        // JSON can write a NUL as an escape. Inside a field it would end the text early, so the
        // appliance would compare or send less than was configured.
        if (bytes->find('\0') != std::string::npos)
            throw ConfigError(Where(key) + ": holds a NUL");
        return *bytes;
    }

    // Called when every key was looked at: any other key is a mistake worth reporting.
    void RefuseUnknownKeys() const
    {
        // Stops at the first unknown key, so a file with several mistakes reports them one run at
        // a time.
        for (const auto& [key, value] : m_object.items()) {
            if (!m_seen.contains(key))
                Fail("unknown key \"" + key + "\"");
        }
    }

private:
    const json& m_object;
    std::string m_where;
    std::set<std::string> m_seen;
};

// The comparison is exact, case included. An unknown name gives nothing rather than an error,
// because only the caller knows the place to report.
std::optional<ReplyKind> ReplyKindNamed(const std::string& name)
{
    if (name == "discovery")
        return ReplyKind::Discovery;
    if (name == "login")
        return ReplyKind::Login;
    if (name == "ack")
        return ReplyKind::Ack;
    if (name == "result")
        return ReplyKind::Result;
    return std::nullopt;
}

// Full sizes of the answers, which a short reply must stay below.
std::size_t FullReplySize(ReplyKind kind)
{
    // No default branch, so a compiler can warn when a new kind is added. The 0 tells ParseFaults
    // to use its fixed limit for texts.
    switch (kind) {
    case ReplyKind::Discovery:
        return kDiscoveryReplySize;
    case ReplyKind::Login:
        return kSettingsReplySize;
    case ReplyKind::Ack:
    case ReplyKind::Result:
        break;
    }
    return 0; // texts: checked when sent
}

// The raw bytes are laid down first and the named fields then change them, so a file can give a
// whole captured record and override single fields. Without rawHex the fields start from a zeroed
// record.
ServerSettings ParseRecord(const json& value, const std::string& where)
{
    ServerSettings record{};
    if (!value.is_object())
        throw ConfigError(where + ": expected an object");
    if (const auto it = value.find("rawHex"); it != value.end()) {
        // A value that is not a string takes the same path as bad hex digits and gets the same
        // message.
        const std::optional<std::vector<std::uint8_t>> bytes =
            it->is_string() ? BytesFromHex(it->get<std::string>()) : std::nullopt;
        if (!bytes || !record.Receive(*bytes))
            throw ConfigError(where + ".rawHex: expected " + std::to_string(kServerSettingsSize) +
                              " bytes as hex digits");
    }
    try {
        ApplyRecordFields(value, record);
    } catch (const std::invalid_argument& e) {
        // Cuts the place back to its last dot, so "appliances[0].record" leaves "appliances[0]."
        // and the exception's text has to name the rest. Without a dot, npos + 1 is 0 and the
        // prefix is empty.
        throw ConfigError(where.substr(0, where.rfind('.') + 1) + e.what());
    }
    return record;
}

std::map<std::int32_t, OperationResult> ParseResults(const json& value, const std::string& where)
{
    std::map<std::int32_t, OperationResult> results;
    Reader outer(value, where);
    // The keys are operation codes written as texts, such as "3". Codes outside 0 to 5 are
    // accepted too: OnRecord looks up the failure code before it checks the operation.
    for (const auto& [key, entry] : value.items()) {
        outer.Find(key);
        std::int32_t operation = 0;
        // The whole key has to be used up: "3x" stops before the x and is refused, as are an empty
        // key, a leading plus sign and a number too large for 32 bits.
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), operation);
        if (key.empty() || ec != std::errc() || end != key.data() + key.size())
            outer.Fail("key \"" + key + "\" is not an operation code");
        Reader r(entry, outer.Where(key));
        // Keys left out keep the defaults of OperationResult.
        OperationResult result;
        if (const json* v = r.Find("code"))
            result.code = static_cast<std::int32_t>(r.Integer("code", *v, INT32_MIN, INT32_MAX));
        if (const json* v = r.Find("delayMs"))
            result.delayMs = static_cast<int>(r.Integer("delayMs", *v, 0, kMaxDelayMs));
        // Left unset when absent, which is how OnRecord knows to take DefaultFailureCode.
        if (const json* v = r.Find("failureCode"))
            result.failureCode =
                static_cast<std::int32_t>(r.Integer("failureCode", *v, INT32_MIN, INT32_MAX));
        r.RefuseUnknownKeys();
        results[operation] = result;
    }
    return results;
}

ChunkFaultRule ParseChunkFault(const json& value, const std::string& where)
{
    Reader r(value, where);
    ChunkFaultRule rule;
    rule.seq = static_cast<std::int32_t>(r.Integer("seq", r.Require("seq"), 1, INT32_MAX));
    const json& reply = r.Require("reply");
    // Anything but a string becomes an empty name, which matches no branch and so ends in the same
    // error as a wrong name.
    const std::string name = reply.is_string() ? reply.get<std::string>() : "";
    if (name == "drop")
        rule.fault = ChunkFault::DropAck;
    else if (name == "RSFail")
        rule.fault = ChunkFault::RsFail;
    else if (name == "wrongSeq")
        rule.fault = ChunkFault::WrongSeq;
    else
        r.Fail("\"reply\" must be \"drop\", \"RSFail\" or \"wrongSeq\"");
    if (const json* v = r.Find("always")) {
        if (!v->is_boolean())
            r.Fail("\"always\" must be true or false");
        rule.always = v->get<bool>();
    }
    r.RefuseUnknownKeys();
    return rule;
}

// Checks only the shape; the callers check the names, since each list allows its own. An empty
// list is valid and sets nothing.
std::vector<std::string> NameList(const json& value, const std::string& where)
{
    if (!value.is_array())
        throw ConfigError(where + ": expected a list of names");
    std::vector<std::string> names;
    for (const json& v : value) {
        if (!v.is_string())
            throw ConfigError(where + ": expected a list of names");
        names.push_back(v.get<std::string>());
    }
    return names;
}

Faults ParseFaults(const json& value, const std::string& where)
{
    Reader r(value, where);
    Faults faults;
    if (const json* v = r.Find("chunks")) {
        if (!v->is_array())
            r.Fail("\"chunks\" must be a list");
        // Goes by index so that an error can name the entry; the rules keep the order of the file.
        for (std::size_t i = 0; i < v->size(); ++i)
            faults.chunks.push_back(
                ParseChunkFault((*v)[i], r.Where("chunks[" + std::to_string(i) + "]")));
    }
    if (const json* v = r.Find("silent")) {
        // The names add up, so a list can silence both the login and the settings.
        for (const std::string& name : NameList(*v, r.Where("silent"))) {
            if (name == "login")
                faults.silentLogin = true;
            else if (name == "settings")
                faults.silentSettings = true;
            else if (name == "all")
                faults.silentAll = true;
            else
                r.Fail("\"silent\" takes \"login\", \"settings\" or \"all\", not \"" + name + "\"");
        }
    }
    if (const json* v = r.Find("short")) {
        Reader s(*v, r.Where("short"));
        for (const auto& [name, count] : v->items()) {
            s.Find(name);
            const std::optional<ReplyKind> kind = ReplyKindNamed(name);
            if (!kind)
                s.Fail("unknown reply \"" + name + "\" (discovery, login, ack, result)");
            const std::size_t full = FullReplySize(*kind);
            // A short reply must really be short: a binary answer of 100 bytes would allow 0 to
            // 99. The texts have no fixed size, so they get 64, and Send leaves alone those that
            // are not longer than the limit.
            const std::int64_t limit = full > 0 ? static_cast<std::int64_t>(full) - 1 : 64;
            faults.shortReplies[*kind] = static_cast<std::size_t>(s.Integer(name, count, 0, limit));
        }
    }
    // Both lists have the same form and differ only in the set they fill, so one loop serves them
    // through pointers into faults. A name given twice counts once.
    for (const auto& [key, kinds] :
         {std::pair{"stray", &faults.strayReplies}, std::pair{"twice", &faults.twiceReplies}}) {
        if (const json* v = r.Find(key)) {
            for (const std::string& name : NameList(*v, r.Where(key))) {
                const std::optional<ReplyKind> kind = ReplyKindNamed(name);
                if (!kind)
                    r.Fail("unknown reply \"" + name + "\" in \"" + key +
                           "\" (discovery, login, ack, result)");
                kinds->insert(*kind);
            }
        }
    }
    if (const json* v = r.Find("holdBack")) {
        Reader h(*v, r.Where("holdBack"));
        for (const auto& [name, every] : v->items()) {
            h.Find(name);
            const std::optional<ReplyKind> kind = ReplyKindNamed(name);
            if (!kind)
                h.Fail("unknown reply \"" + name + "\" (discovery, login, ack, result)");
            // The lower bound of 1 matters: Send takes the answer count modulo this number, and 0
            // would be a division by zero.
            faults.heldBackReplies[*kind] =
                static_cast<int>(h.Integer(name, every, 1, kMaxHoldBackEvery));
        }
    }
    // Has to stay after the last Find above, which is what makes a key known.
    r.RefuseUnknownKeys();
    return faults;
}

std::string ParseAddress(Reader& r)
{
    const json& value = r.Require("address");
    in_addr parsed{};
    // Only the form is checked and the parsed value is dropped. A host name such as "localhost" is
    // refused, as no lookup is made.
    if (!value.is_string() || inet_pton(AF_INET, value.get<std::string>().c_str(), &parsed) != 1)
        r.Fail("\"address\" must be a dotted IPv4 address");
    return value.get<std::string>();
}

ApplianceConfig ParseAppliance(const json& value, const std::string& where)
{
    Reader r(value, where);
    ApplianceConfig a;
    a.serverId = static_cast<std::int32_t>(
        r.Integer("serverId", r.Require("serverId"), INT32_MIN, INT32_MAX));
    a.address = ParseAddress(r);
    // A null version text counts as absent. The other optional keys have no such exception: null
    // reaches their type check and is refused.
    if (const json* v = r.Find("versionText"); v != nullptr && !v->is_null())
        a.versionText = r.Bytes("versionText", *v, 20);
    // 0 is allowed and makes an appliance that does not answer discovery.
    if (const json* v = r.Find("discoveryReplies"))
        a.discoveryReplies =
            static_cast<int>(r.Integer("discoveryReplies", *v, 0, kMaxDiscoveryReplies));
    // The limits of 49 here and 21 for the password leave one byte for the NUL in the 50-byte and
    // 22-byte fields of the login block.
    if (const json* v = r.Find("user"))
        a.user = r.Bytes("user", *v, 49);
    if (const json* v = r.Find("password"))
        a.password = r.Bytes("password", *v, 21);
    // With neither, a configured appliance refuses every login; one without the other could not be
    // compared and is refused here.
    if (a.user.has_value() != a.password.has_value())
        r.Fail("\"user\" and \"password\" go together");
    if (const json* v = r.Find("record"))
        a.record = ParseRecord(*v, r.Where("record"));
    if (const json* v = r.Find("results"))
        a.results = ParseResults(*v, r.Where("results"));
    if (const json* v = r.Find("faults"))
        a.faults = ParseFaults(*v, r.Where("faults"));
    r.RefuseUnknownKeys();
    return a;
}

void CheckDistinct(const std::vector<ApplianceConfig>& appliances)
{
    // The first of each serverId and address; a configuration may hold thousands.
    std::unordered_map<std::int32_t, std::size_t> ids;
    std::unordered_map<std::string, std::size_t> addresses;
    for (std::size_t i = 0; i < appliances.size(); ++i) {
        const auto id = ids.try_emplace(appliances[i].serverId, i).first->second;
        const auto address = addresses.try_emplace(appliances[i].address, i).first->second;
        // The earlier of the two appliances it repeats, the serverId first on a tie.
        const std::size_t j = std::min(id, address);
        if (j == i)
            continue;
        const std::string both =
            "appliances[" + std::to_string(j) + "] and [" + std::to_string(i) + "]";
        throw ConfigError(both + (id == j ? " have the same serverId" : " have the same address"));
    }
}

} // namespace

std::int32_t DefaultFailureCode(std::int32_t operation)
{
    switch (operation) {
    case kOpBackup:
    case kOpRestore:
        return 5; // "Unknown error during backup/restore !"
    case kOpFlashReset:
        return 255; // "DOC update failure with unknown reason !"
    // Covers the setup, the disk service and the firmware update, and also a code that is no known
    // operation, which still needs an answer.
    default:
        return 4;
    }
}

// Every JSON failure leaves as a ConfigError. The readers and the list refer into doc, which
// therefore lives until the end of the function.
Config ParseConfig(const std::string& jsonText)
{
    json doc;
    try {
        // parse_error derives from json::exception, so its handler must come first, or the
        // position of the error would be lost.
        doc = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        // The parser's message ends with the text it last read, which may be a password of
        // the file: the position is enough.
        std::string why = e.what();
        if (const auto at = why.find("; last read:"); at != std::string::npos)
            why.erase(at);
        throw ConfigError("not valid JSON: " + why);
    } catch (const json::exception&) {
        // A number beyond what a double holds (out_of_range 406); its text is not repeated.
        throw ConfigError("not valid JSON: a number out of range");
    }
    Reader top(doc, "config");
    const json& list = top.Require("appliances");
    // An empty list is refused as well, so a Config returned from here holds at least one
    // appliance.
    if (!list.is_array() || list.empty())
        top.Fail("\"appliances\" must be a list of at least one appliance");
    top.RefuseUnknownKeys();
    Config config;
    for (std::size_t i = 0; i < list.size(); ++i)
        config.appliances.push_back(
            ParseAppliance(list[i], "appliances[" + std::to_string(i) + "]"));
    // Runs once the whole list is read, so a mistake within an appliance is reported before a
    // clash between two.
    CheckDistinct(config.appliances);
    return config;
}

Config LoadConfig(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ConfigError(path + ": cannot be read");
    std::ostringstream text;
    // An empty file gives an empty text, which the parser refuses, so it too ends in a
    // ConfigError. Errors from ParseConfig do not name the path.
    text << in.rdbuf();
    return ParseConfig(text.str());
}
