#include "Appliance.h"

#include "RecordFields.h"
#include "Text.h"

namespace {

// The unrelated datagram of the stray reply fault: no reply format matches it.
constexpr std::string_view kStrayText = "kx20-appliance stray datagram";

std::vector<std::uint8_t> TextDatagram(std::string_view text)
{
    // Sent with its NUL, as a C program sends a string buffer.
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

template <std::size_t N> std::string JsonField(const char (&field)[N])
{
    return JsonTextFromBytes(FieldText(field));
}

void Merge(Outcome& out, PackageIntake::Verdict& v)
{
    out.violations.insert(out.violations.end(), v.violations.begin(), v.violations.end());
    out.notes.insert(out.notes.end(), v.notes.begin(), v.notes.end());
}

template <std::size_t N> bool HasNul(const char (&field)[N])
{
    return FieldText(field).size() < N;
}

} // namespace

Appliance::Appliance(ApplianceConfig config, const Store& store, bool tracing)
    : m_config(std::move(config)), m_store(store), m_record(m_config.record),
      m_version(VersionFromText(m_config.versionText.value_or(""))),
      m_intake(store, m_config.serverId, m_config.faults.chunks, m_version != 0),
      m_bTracing(tracing)
{
    if (const std::optional<ServerSettings> saved = store.LoadRecord(m_config.serverId))
        m_record = *saved;
}

void Appliance::Send(Outcome& out, ReplyKind kind, std::vector<std::uint8_t> bytes,
                     std::string name, int delayMs, nlohmann::json fields)
{
    const Faults& faults = m_config.faults;
    if (faults.strayReplies.contains(kind))
        out.replies.push_back({TextDatagram(kStrayText), "stray", delayMs, {}});
    if (const auto it = faults.shortReplies.find(kind);
        it != faults.shortReplies.end() && it->second < bytes.size()) {
        bytes.resize(it->second);
        fields["short"] = true;
    }
    out.replies.push_back({std::move(bytes), std::move(name), delayMs, std::move(fields)});
}

Outcome Appliance::OnDiscovery()
{
    Outcome out;
    const std::string version = m_config.versionText.value_or("");
    const auto reply = BuildDiscoveryReply(m_config.serverId, FieldText(m_record.hostName),
                                           FieldText(m_record.description), version);
    if (!reply) {
        out.notes.push_back("the record's texts do not fit a discovery reply");
        return out;
    }
    const nlohmann::json fields = {{"serverId", m_config.serverId},
                                   {"hostName", JsonField(m_record.hostName)},
                                   {"description", JsonField(m_record.description)},
                                   {"versionText", JsonTextFromBytes(version)}};
    for (int i = 0; i < m_config.discoveryReplies; ++i)
        Send(out, ReplyKind::Discovery, {reply->begin(), reply->end()}, "discovery-reply", 0,
             fields);
    return out;
}

bool Appliance::Accepts(const LoginBlock& login) const
{
    if (IsNew())
        return login.newServer == 1;
    // No built-in credentials: without a configured login every attempt is refused.
    return m_config.user && m_config.password && FieldText(login.userName) == *m_config.user &&
           FieldText(login.password) == *m_config.password;
}

Outcome Appliance::OnLogin(const LoginBlock& login)
{
    Outcome out;
    if (!HasNul(login.userName))
        out.violations.push_back("login block: userName has no NUL within its 50 bytes");
    if (!HasNul(login.password))
        out.violations.push_back("login block: password has no NUL within its 22 bytes");
    if (login.newServer != 0 && login.newServer != 1)
        out.violations.push_back("login block: newServer is " +
                                 std::to_string(static_cast<std::int32_t>(login.newServer)));
    if (m_config.faults.silentLogin) {
        out.notes.push_back("fault: login ignored");
        return out;
    }
    const bool accepted = Accepts(login);
    m_lastReceived["login"] = {{"userName", JsonField(login.userName)},
                               {"password", "***"},
                               {"newServer", static_cast<std::int32_t>(login.newServer)},
                               {"accepted", accepted}};
    SaveState();
    ServerSettings reply = m_record;
    reply.language = accepted ? 1 : 0;
    const auto bytes = reply.Bytes();
    Send(out, ReplyKind::Login, {bytes.begin(), bytes.end()}, "settings-reply", 0,
         {{"loginResult", accepted ? 1 : 0}, {"record", DescribeRecord(reply)}});
    return out;
}

Outcome Appliance::OnPackageHeader(const CommandHeader& header)
{
    Outcome out;
    if (m_awaitingRecord) {
        out.violations.push_back("settings header not followed by its record");
        m_awaitingRecord = false;
    }
    PackageIntake::Verdict v = m_intake.Begin(header.serverTag, header.size);
    Merge(out, v);
    m_lastReceived["package"] = m_intake.Describe();
    SaveState();
    return out;
}

Outcome Appliance::OnChunk(const PackageChunk& chunk)
{
    Outcome out;
    PackageIntake::Verdict v = m_intake.Take(chunk);
    Merge(out, v);
    // One per chunk: its decoded fields only when they are traced.
    if (v.ack)
        Send(out, ReplyKind::Ack, TextDatagram(*v.ack), "ack", 0,
             m_bTracing ? nlohmann::json{{"text", JsonTextFromBytes(*v.ack)}} : nullptr);
    // The state file follows the transfer at its start and end, not every chunk.
    if (!m_intake.IsOpen()) {
        m_lastReceived["package"] = m_intake.Describe();
        SaveState();
    }
    return out;
}

Outcome Appliance::OnSettingsHeader(const CommandHeader& header)
{
    Outcome out;
    if (m_awaitingRecord)
        out.violations.push_back("settings header not followed by its record");
    if (header.size != 0)
        out.violations.push_back("settings header with size " + std::to_string(header.size) +
                                 " (must be 0)");
    if (m_intake.IsOpen()) {
        // Acknowledged chunks are each confirmed, so the sender knows the package is whole;
        // unacknowledged ones may have been lost on the way.
        const std::string what =
            "settings before the package was complete (" + m_intake.Progress() + ")";
        if (m_intake.Acks())
            out.violations.push_back(what);
        else
            out.notes.push_back(what);
        m_intake.Abandon();
        m_lastReceived["package"] = m_intake.Describe();
    }
    m_awaitingRecord = true;
    m_lastReceived["settingsHeader"] = {{"serverTag", header.serverTag}, {"size", header.size}};
    SaveState();
    return out;
}

OperationResult Appliance::ResultFor(std::int32_t operation) const
{
    const auto it = m_config.results.find(operation);
    return it == m_config.results.end() ? OperationResult{} : it->second;
}

Outcome Appliance::OnRecord(const ServerSettings& record)
{
    Outcome out;
    if (!m_awaitingRecord) {
        out.violations.push_back("settings record without a header");
        return out;
    }
    m_awaitingRecord = false;
    if (m_config.faults.silentSettings) {
        out.notes.push_back("fault: settings ignored");
        return out;
    }
    m_store.SaveReceivedRecord(m_config.serverId, record);
    // Only a setup changes the configuration: other operations borrow its fields.
    if (record.operation == kOpSetup) {
        m_record = record;
        m_store.SaveRecord(m_config.serverId, m_record);
    }
    const OperationResult result = ResultFor(record.operation);
    m_lastReceived["record"] = DescribeRecord(record);
    m_lastReceived["result"] = {{"code", result.code}, {"delayMs", result.delayMs}};
    SaveState();
    const std::string text = BuildResultText(result.code);
    Send(out, ReplyKind::Result, TextDatagram(text), "result", result.delayMs,
         {{"text", text}, {"operation", static_cast<std::int32_t>(record.operation)}});
    return out;
}

void Appliance::SaveState()
{
    m_store.SaveLastReceived(m_config.serverId, m_lastReceived);
}
