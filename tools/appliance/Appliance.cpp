// SPDX-License-Identifier: GPL-3.0-or-later
#include "Appliance.h"

#include "RecordFields.h"
#include "Text.h"

namespace {

// The unrelated datagram of the stray reply fault: no reply format matches it.
constexpr std::string_view kStrayText = "kx20-appliance stray datagram";

// The final NUL counts in the size, so a text of 4 characters makes 5 bytes, and a "short" fault
// on a text reply is measured against that length.
std::vector<std::uint8_t> TextDatagram(std::string_view text)
{
    // Sent with its NUL, as a C program sends a string buffer.
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// The field may hold 8-bit bytes that are not valid UTF-8, which the JSON library refuses when
// Save dumps the state, so texts are converted before they go into a JSON value.
template <std::size_t N> std::string JsonField(const char (&field)[N])
{
    return JsonTextFromBytes(FieldText(field));
}

// Appends, so what the caller has already reported stays in front. The verdict's acknowledgement
// is left out on purpose: OnChunk has to pass it through Send, where the reply faults apply.
void Merge(Outcome& out, PackageIntake::Verdict& v)
{
    out.violations.insert(out.violations.end(), v.violations.begin(), v.violations.end());
    out.notes.insert(out.notes.end(), v.notes.begin(), v.notes.end());
    out.errors.insert(out.errors.end(), v.errors.begin(), v.errors.end());
}

// A text that fills the whole array leaves no room for a NUL: 50 characters in the 50-byte
// userName give 50 < 50, which is false, while 49 pass.
template <std::size_t N> bool HasNul(const char (&field)[N])
{
    return FieldText(field).size() < N;
}

// Copied by length, so NULs inside the record reach the file and its size stays that of the
// record.
std::string RecordBytes(const ServerSettings& record)
{
    const auto bytes = record.Bytes();
    return {bytes.begin(), bytes.end()};
}

// Acceptable uses this in both directions: these operations are refused without a package, the
// others are refused with one.
bool NeedsPackage(std::int32_t operation)
{
    return operation == kOpSetup || operation == kOpDiskService || operation == kOpFirmwareUpdate;
}

} // namespace

Appliance::Appliance(ApplianceConfig config, const Store& store, bool tracing)
    : m_config(std::move(config)), m_store(store), m_record(m_config.record),
      m_version(VersionFromText(m_config.versionText.value_or(""))),
      m_intake(store, m_config.serverId, m_config.faults.chunks, m_version != 0),
      m_bTracing(tracing)
{
    const Faults& f = m_config.faults;
    m_bPlainAcks = !tracing && !f.shortReplies.contains(ReplyKind::Ack) &&
                   !f.strayReplies.contains(ReplyKind::Ack) &&
                   !f.twiceReplies.contains(ReplyKind::Ack) &&
                   !f.heldBackReplies.contains(ReplyKind::Ack);
    store.Recover(m_config.serverId);
    if (const std::optional<ServerSettings> saved = store.LoadRecord(m_config.serverId))
        m_record = *saved;
}

std::int64_t Appliance::DiscoveryTag() const
{
    // Replies are counted from 0: 3 replies sent twice are 6 datagrams and give 5. With no replies
    // the product is 0, and the lower bound turns -1 into 0.
    const std::int64_t copies = m_config.faults.twiceReplies.contains(ReplyKind::Discovery) ? 2 : 1;
    return std::max<std::int64_t>(0, copies * m_config.discoveryReplies - 1);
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
        if (m_bTracing)
            fields["short"] = true;
    }
    Reply reply{std::move(bytes), std::move(name), delayMs, std::move(fields)};
    const int copies = faults.twiceReplies.contains(kind) ? 2 : 1;
    const std::int64_t made = ++m_answers[kind];
    if (const auto it = faults.heldBackReplies.find(kind);
        it != faults.heldBackReplies.end() && made % it->second == 0) {
        out.notes.push_back("fault: answer held back until the next one");
        if (copies == 2)
            m_held.push_back(reply);
        m_held.push_back(std::move(reply));
        return;
    }
    if (copies == 2)
        out.replies.push_back(reply);
    out.replies.push_back(std::move(reply));
    for (Reply& held : m_held) {
        held.delayMs = delayMs;
        out.replies.push_back(std::move(held));
    }
    m_held.clear();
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
    const nlohmann::json fields =
        m_bTracing ? nlohmann::json{{"serverId", m_config.serverId},
                                    {"hostName", JsonField(m_record.hostName)},
                                    {"description", JsonField(m_record.description)},
                                    {"versionText", JsonTextFromBytes(version)}}
                   : nullptr;
    for (int i = 0; i < m_config.discoveryReplies; ++i)
        Send(out, ReplyKind::Discovery, {reply->begin(), reply->end()}, "discovery-reply", 0,
             fields);
    return out;
}

// A new appliance looks only at the newServer mark and ignores the credentials. A configured one
// looks only at the credentials; a wrong mark is reported by OnLogin but does not decide.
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
    else if (login.newServer == 1 && !IsNew())
        out.violations.push_back("login block marked new (newServer 1) for a configured appliance");
    if (m_config.faults.silentLogin) {
        out.notes.push_back("fault: login ignored");
        return out;
    }
    const bool accepted = Accepts(login);
    m_lastReceived["login"] = {{"userName", JsonField(login.userName)},
                               {"password", "***"},
                               {"newServer", static_cast<std::int32_t>(login.newServer)},
                               {"accepted", accepted}};
    SaveState(out);
    ServerSettings reply = m_record;
    reply.language = accepted ? 1 : 0;
    const auto bytes = reply.Bytes();
    Send(out, ReplyKind::Login, {bytes.begin(), bytes.end()}, "settings-reply", 0,
         m_bTracing
             ? nlohmann::json{{"loginResult", accepted ? 1 : 0}, {"record", DescribeRecord(reply)}}
             : nullptr);
    return out;
}

Outcome Appliance::OnPackageHeader(const CommandHeader& header)
{
    Outcome out;
    PackageIntake::Verdict v = m_intake.Begin(header.serverTag, header.size);
    Merge(out, v);
    m_packageSinceRecord = true;
    if (v.copy)
        return out; // the transfer goes on: nothing to save
    m_lastReceived["package"] = m_intake.Describe();
    SaveState(out);
    return out;
}

bool Appliance::IsCopyOfPackageHeader(const CommandHeader& header) const
{
    return header.word == PackageWord(m_config.serverId) &&
           m_intake.IsCopyOfCurrent(header.serverTag, header.size);
}

std::optional<std::int32_t> Appliance::TakePlainChunk(const AckedChunkView& chunk)
{
    // TakePlain comes last because it is the one that stores; the tests before it must be able to
    // decline with nothing changed. Held replies need Send to release them, so they rule out this
    // path.
    if (!m_bPlainAcks || !m_held.empty() || !m_intake.TakePlain(chunk))
        return std::nullopt;
    return chunk.sequence;
}

Outcome Appliance::OnChunk(const PackageChunk& chunk)
{
    Outcome out;
    // Taken before the chunk, because only the change from open to closed tells that this chunk
    // ended the transfer.
    const bool wasOpen = m_intake.IsOpen();
    PackageIntake::Verdict v = m_intake.Take(chunk);
    Merge(out, v);
    // The state file follows the transfer at its start and end, not every chunk.
    if (wasOpen && !m_intake.IsOpen()) {
        m_lastReceived["package"] = m_intake.Describe();
        SaveState(out);
    }
    // One per chunk: its decoded fields only when they are traced.
    if (v.ack)
        Send(out, ReplyKind::Ack, TextDatagram(*v.ack), "ack", 0,
             m_bTracing ? nlohmann::json{{"text", JsonTextFromBytes(*v.ack)}} : nullptr);
    return out;
}

Outcome Appliance::OnSettingsHeader(const CommandHeader& header)
{
    Outcome out;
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
        // Abandoned after the messages are built, since they quote the progress. The header is
        // still accepted, and Acceptable later judges the record.
        m_intake.Abandon();
        m_lastReceived["package"] = m_intake.Describe();
    }
    m_awaitingRecord = true;
    m_lastReceived["settingsHeader"] = {{"serverTag", header.serverTag}, {"size", header.size}};
    SaveState(out);
    return out;
}

OperationResult Appliance::ResultFor(std::int32_t operation) const
{
    const auto it = m_config.results.find(operation);
    return it == m_config.results.end() ? OperationResult{} : it->second;
}

bool Appliance::Acceptable(const ServerSettings& record, Outcome& out) const
{
    // The caller's outcome may already hold violations, so only those added here count against the
    // record.
    const std::size_t before = out.violations.size();
    const std::int32_t operation = record.operation;
    for (std::string& problem : RecordProblems(record, m_record))
        out.violations.push_back("record: " + problem);
    if (operation < kOpSetup || operation > kOpFlashReset)
        out.violations.push_back("record: operation " + std::to_string(operation) +
                                 " is none of 0 to 5");
    else if (NeedsPackage(operation) && !m_packageSinceRecord)
        out.violations.push_back("record: operation " + std::to_string(operation) +
                                 " without a package before it");
    else if (!NeedsPackage(operation) && m_packageSinceRecord)
        out.violations.push_back("record: operation " + std::to_string(operation) +
                                 " takes no package, but one came before it");
    if (out.violations.size() > before)
        return false;
    // Reached only without violations. The missing data is a note, yet the record is refused all
    // the same.
    if (NeedsPackage(operation) && !m_intake.IsComplete()) {
        // Not a fault of this record: the chunks were lost, refused or not stored.
        out.notes.push_back("operation " + std::to_string(operation) +
                            " cannot be carried out: the package is not whole (" +
                            m_intake.Progress() + ")");
        return false;
    }
    return true;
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
    const OperationResult configured = ResultFor(record.operation);
    const std::int32_t failure =
        configured.failureCode.value_or(DefaultFailureCode(record.operation));
    OperationResult result = configured;
    const bool acceptable = Acceptable(record, out);
    m_packageSinceRecord = false;
    m_intake.Forget();
    m_lastReceived["record"] = DescribeRecord(record);
    // Answered with the failure code, and nothing of the record applied.
    const auto fail = [&] {
        result = {failure, 0, {}};
        m_lastReceived["result"] = {{"code", result.code}, {"carriedOut", false}};
    };
    if (!acceptable) {
        fail();
        SaveState(out);
    } else {
        m_lastReceived["result"] = {
            {"code", result.code}, {"delayMs", result.delayMs}, {"carriedOut", true}};
        const std::string bytes = RecordBytes(record);
        std::vector<StateFile> files = {{Store::ReceivedName(m_config.serverId), bytes}};
        // Only a setup changes the configuration: other operations borrow its fields.
        if (record.operation == kOpSetup)
            files.push_back({Store::RecordName(m_config.serverId), bytes});
        if (!Save(std::move(files), out))
            fail();
        else if (record.operation == kOpSetup)
            m_record = record;
    }
    const std::string text = BuildResultText(result.code);
    Send(out, ReplyKind::Result, TextDatagram(text), "result", result.delayMs,
         m_bTracing ? nlohmann::json{{"text", text},
                                     {"operation", static_cast<std::int32_t>(record.operation)}}
                    : nullptr);
    return out;
}

bool Appliance::Save(std::vector<StateFile> files, Outcome& out)
{
    files.push_back({Store::StateName(m_config.serverId), m_lastReceived.dump(2) + "\n"});
    std::string error;
    if (m_store.Commit(m_config.serverId, files, error))
        return true;
    out.errors.push_back(error);
    out.notes.push_back("not saved: " + error);
    return false;
}
