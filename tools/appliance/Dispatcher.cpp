// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dispatcher.h"

#include <algorithm>

#include "RecordFields.h"
#include "Text.h"

namespace {

// Sorts datagrams by size, passes them to the appliance concerned and gathers replies, violations,
// errors and notes into one Handling. A select request sets m_selection and m_selected; login
// blocks, headers, chunks and records then reach that appliance through Selected(), while
// discovery goes over the whole list. Take() merges what an appliance returns into the Handling.
// m_recordDue carries the rule about settings headers from one datagram to the next.
// TakePlainChunk() is a shortcut to try first: when it returns nothing, the same datagram has to
// go to Handle().
bool AllZero(std::span<const std::uint8_t> bytes)
{
    return std::ranges::all_of(bytes, [](std::uint8_t b) { return b == 0; });
}

} // namespace

Dispatcher::Dispatcher(std::vector<std::unique_ptr<Appliance>> appliances, bool tracing)
    : m_appliances(std::move(appliances)), m_tracing(tracing)
{
}

void Dispatcher::AddNote(Handling& h, const std::string& note) const
{
    // h.line is only filled while tracing, so without it the note is dropped here and callers need
    // no test of their own.
    if (m_tracing)
        h.line["notes"].push_back(note);
}

std::optional<Dispatcher::PlainAck>
Dispatcher::TakePlainChunk(std::span<const std::uint8_t> datagram)
{
    // Tracing needs a line per datagram and a due record needs CheckRecordFollows(), and both
    // happen only in Handle(). The selection test must also come before m_selected is used: its
    // initial 0 names no chosen appliance.
    if (m_tracing || m_recordDue || m_selection != Selection::Here)
        return std::nullopt;
    const std::optional<AckedChunkView> chunk = ViewAckedChunk(datagram);
    Appliance& a = *m_appliances[m_selected];
    if (!chunk || a.IsDeaf())
        return std::nullopt;
    if (const std::optional<std::int32_t> sequence = a.TakePlainChunk(*chunk))
        return PlainAck{m_selected, *sequence};
    return std::nullopt;
}

Handling Dispatcher::Handle(std::span<const std::uint8_t> datagram)
{
    Handling h;
    if (m_tracing)
        h.line = {{"dir", "in"}, {"size", datagram.size()}};
    CheckRecordFollows(datagram, h);
    switch (datagram.size()) {
    case kDiscoveryRequestSize:
        Discovery(datagram, h);
        break;
    case kSelectRequestSize:
        Select(datagram, h);
        break;
    case kLoginBlockSize: {
        const LoginBlock login = *ReadLoginBlock(datagram);
        h.kind = "login-block";
        if (m_tracing)
            h.line["fields"] = {{"userName", JsonTextFromBytes(FieldText(login.userName))},
                                {"password", "***"},
                                {"newServer", static_cast<std::int32_t>(login.newServer)}};
        if (Appliance* a = Selected("login block", h))
            Take(m_selected, a->OnLogin(login), h);
        break;
    }
    case kCommandHeaderSize:
        Header(datagram, h);
        break;
    case kAckedChunkSize:
    case kUnackedChunkSize: {
        const std::optional<PackageChunk> read = ReadPackageChunk(datagram);
        const PackageChunk& chunk = *read;
        h.kind = "chunk";
        if (m_tracing) {
            h.line["fields"] = {{"checksum", chunk.checksum},
                                {"checksumOk", ChunkChecksum(chunk.payload) == chunk.checksum}};
            if (chunk.sequence)
                h.line["fields"]["sequence"] = *chunk.sequence;
        }
        if (Appliance* a = Selected("chunk", h))
            Take(m_selected, a->OnChunk(chunk), h);
        break;
    }
    case kServerSettingsSize: {
        ServerSettings record{};
        record.Receive(datagram);
        h.kind = "record";
        if (m_tracing)
            h.line["fields"] = DescribeRecord(record);
        if (Appliance* a = Selected("settings record", h))
            Take(m_selected, a->OnRecord(record), h);
        break;
    }
    default:
        h.kind = "unknown";
        h.violations.push_back("a datagram of " + std::to_string(datagram.size()) +
                               " bytes is no message of the protocol");
    }
    if (m_tracing) {
        h.line["kind"] = h.kind;
        if (h.appliance)
            h.line["appliance"] = *h.appliance;
        if (!h.violations.empty())
            h.line["violations"] = h.violations;
    }
    return h;
}

void Dispatcher::CheckRecordFollows(std::span<const std::uint8_t> datagram, Handling& h)
{
    const std::size_t size = datagram.size();
    if (!m_recordDue || size == kServerSettingsSize || size == kDiscoveryRequestSize)
        return;
    Appliance& a = *m_appliances[*m_recordDue];
    // A late copy of the package header changes nothing: the record may still come.
    if (size == kCommandHeaderSize && a.IsCopyOfPackageHeader(*ReadCommandHeader(datagram)))
        return;
    m_recordDue.reset();
    if (a.AwaitingRecord()) {
        h.violations.push_back("settings header not followed by its record");
        a.CancelRecord();
    }
}

// A wrong tag is only reported; the caller still hands the message to the appliance.
void Dispatcher::CheckTag(const Appliance& a, std::int32_t tag, const char* what, Handling& h)
{
    if (tag != a.DiscoveryTag())
        h.violations.push_back(std::string(what) + ": serverTag " + std::to_string(tag) +
                               ", but the appliance's replies to one discovery make it " +
                               std::to_string(a.DiscoveryTag()));
}

void Dispatcher::Discovery(std::span<const std::uint8_t> datagram, Handling& h)
{
    h.kind = "discovery-request";
    if (!IsDiscoveryRequest(datagram)) {
        h.violations.push_back("1024 bytes that do not begin with the discovery text");
        return;
    }
    if (!AllZero(datagram.subspan(kDiscoveryText.size() + 1)))
        h.violations.push_back("discovery request: the bytes after its text are not zero");
    // Discovery neither consults nor changes the selection, so a transfer under way with the
    // selected appliance goes on. h.appliance stays empty, since several appliances may answer.
    for (std::size_t i = 0; i < m_appliances.size(); ++i) {
        if (!m_appliances[i]->IsDeaf())
            Take(i, m_appliances[i]->OnDiscovery(), h);
    }
}

void Dispatcher::Select(std::span<const std::uint8_t> datagram, Handling& h)
{
    const SelectRequest request = *ReadSelectRequest(datagram);
    h.kind = "select-request";
    if (m_tracing)
        h.line["fields"] = {{"selectId", request.selectId}, {"serverTag", request.serverTag}};
    if (!AllZero(datagram.subspan(8)))
        h.violations.push_back("select request: its last two bytes are not zero");
    // Set before the search, so that a request naming no appliance here also ends the earlier
    // selection. Otherwise messages meant for another process would still reach the appliance
    // selected before.
    m_selection = Selection::Elsewhere;
    for (std::size_t i = 0; i < m_appliances.size(); ++i) {
        if (SelectWord(m_appliances[i]->ServerId()) == request.selectId) {
            m_selection = Selection::Here;
            m_selected = i;
            h.appliance = m_appliances[i]->ServerId();
        }
    }
    if (m_selection == Selection::Here) {
        CheckTag(*m_appliances[m_selected], request.serverTag, "select request", h);
        m_appliances[m_selected]->OnSelect();
    }
    // Another emulator (or a real appliance) on the same LAN may own that identifier.
    if (m_selection == Selection::Elsewhere)
        AddNote(h, "names no appliance of this process");
}

// Who would take a header with this word if selected, for the violation text.
std::string Dispatcher::OwnerOfWord(std::int32_t word) const
{
    // The search covers the whole list, but Header() has already ruled out the selected
    // appliance's own two words, so a match there belongs to another one. An empty result means
    // that no appliance here uses the word.
    for (const auto& a : m_appliances) {
        if (word == PackageWord(a->ServerId()) || word == SettingsWord(a->ServerId()))
            return "appliance " + std::to_string(a->ServerId());
    }
    return "";
}

void Dispatcher::Header(std::span<const std::uint8_t> datagram, Handling& h)
{
    const CommandHeader header = *ReadCommandHeader(datagram);
    h.kind = "command-header";
    if (m_tracing)
        h.line["fields"] = {
            {"word", header.word}, {"serverTag", header.serverTag}, {"size", header.size}};
    if (!AllZero(datagram.subspan(12)))
        h.violations.push_back("command header: its 88 reserved bytes are not zero");
    Appliance* a = Selected("command header", h);
    if (a == nullptr)
        return;
    // The word is compared with the two words derived from the selected appliance's serverId, so
    // the same header can be valid for one selection and a violation for another.
    if (header.word == PackageWord(a->ServerId())) {
        h.kind = "package-header";
        CheckTag(*a, header.serverTag, "package header", h);
        Take(m_selected, a->OnPackageHeader(header), h);
    } else if (header.word == SettingsWord(a->ServerId())) {
        h.kind = "settings-header";
        CheckTag(*a, header.serverTag, "settings header", h);
        Take(m_selected, a->OnSettingsHeader(header), h);
        // Stored as an index of its own rather than read from m_selected later, because a select
        // request may move the selection before the missing record is noticed.
        m_recordDue = m_selected;
    } else if (const std::string owner = OwnerOfWord(header.word); !owner.empty()) {
        h.violations.push_back("command header for " + owner + ", which is not selected");
    } else {
        h.violations.push_back("command header with unknown word " + std::to_string(header.word));
    }
}

Appliance* Dispatcher::Selected(const std::string& what, Handling& h)
{
    switch (m_selection) {
    case Selection::None:
        h.violations.push_back(what + " for an appliance that was not selected (no select "
                                      "request came before it)");
        return nullptr;
    case Selection::Elsewhere:
        AddNote(h, "for an appliance of another process");
        return nullptr;
    case Selection::Here:
        break;
    }
    // Reached only for Selection::Here, when m_selected is a valid index. The serverId is noted
    // before the deaf test, so a datagram an appliance ignores is still attributed to it.
    Appliance* a = m_appliances[m_selected].get();
    h.appliance = a->ServerId();
    if (a->IsDeaf()) {
        AddNote(h, "fault: the appliance hears nothing");
        return nullptr;
    }
    return a;
}

// The index is a parameter because discovery calls this for appliances other than the selected
// one. The outcome is taken by value so that its replies can be moved out; they are appended,
// which keeps the order in which the appliances produced them.
void Dispatcher::Take(std::size_t index, Outcome outcome, Handling& h)
{
    h.violations.insert(h.violations.end(), outcome.violations.begin(), outcome.violations.end());
    for (const std::string& e : outcome.errors)
        h.errors.push_back("appliance " + std::to_string(m_appliances[index]->ServerId()) + ": " +
                           e);
    for (const std::string& n : outcome.notes)
        AddNote(h, n);
    for (Reply& r : outcome.replies)
        h.out.push_back({index, std::move(r)});
}
