// SPDX-License-Identifier: GPL-3.0-or-later
#include "PackageIntake.h"

#include <algorithm>

// Receives one package at a time for an appliance, from its header to the finished file, and
// decides the acknowledgement for its chunks. Begin() resets the transfer state and opens a file;
// Take() then checks a chunk, applies configured faults and stores it, while TakePlain() is a
// short path for chunks in the middle of a faultless transfer. m_received and m_nextSeq record the
// progress and move together when a numbered chunk is stored. With acknowledgements a refused
// chunk can be sent again; without them one bad chunk spoils the package, and the rest is only
// counted.
PackageIntake::PackageIntake(const ::Store& store, std::int32_t serverId,
                             std::vector<ChunkFaultRule> faults, bool acks)
    : m_store(store), m_serverId(serverId), m_faults(std::move(faults)), m_acks(acks)
{
}

bool PackageIntake::IsCopyOfCurrent(std::int32_t serverTag, std::int32_t size) const
{
    return m_begun && (m_open || (m_complete && !m_forgotten)) && serverTag == m_serverTag &&
           size == m_size;
}

PackageIntake::Verdict PackageIntake::Begin(std::int32_t serverTag, std::int32_t size)
{
    if (!IsCopyOfCurrent(serverTag, size))
        return Open(serverTag, size);
    m_copySeen = true;
    Verdict v;
    v.copy = true;
    v.notes.push_back("package header again, the same as the current transfer's (" + Progress() +
                      (m_complete ? ", complete" : "") + "): the transfer goes on");
    return v;
}

bool PackageIntake::BeginsAgain(const PackageChunk& chunk) const
{
    if (chunk.payload[0] != '#')
        return false;
    return chunk.sequence ? *chunk.sequence == 1 : !m_open;
}

PackageIntake::Verdict PackageIntake::Open(std::int32_t serverTag, std::int32_t size)
{
    Verdict v;
    if (IsOpen()) {
        v.notes.push_back("previous package abandoned at " + Progress());
        Abandon();
    }
    m_begun = true;
    m_complete = false;
    m_forgotten = false;
    m_damaged = false;
    m_reported = false;
    m_copySeen = false;
    m_serverTag = serverTag;
    m_size = size;
    m_received = 0;
    m_nextSeq = 1;
    m_fired.clear();
    m_file = PackageFile();
    if (size <= 0) {
        // A package begins with '#', so it has at least one byte.
        v.violations.push_back("package header with size " + std::to_string(size));
        return v;
    }
    m_open = true;
    m_file = m_store.NewPackage(m_serverId);
    if (!m_file.Error().empty()) {
        v.errors.push_back(m_file.Error());
        m_reported = true;
    }
    return v;
}

// With chunks 1 to 4 stored, m_nextSeq is 5: sequence 5 is Next, 4 is Repeat, and anything else, 3
// included, is OutOfOrder.
PackageIntake::Arrival PackageIntake::Classify(std::int64_t sequence) const
{
    if (sequence == m_nextSeq)
        return Arrival::Next;
    // The chunk just taken, sent again because its acknowledgement did not arrive.
    if (m_nextSeq > 1 && sequence == m_nextSeq - 1)
        return Arrival::Repeat;
    return Arrival::OutOfOrder;
}

std::optional<ChunkFault> PackageIntake::FaultFor(std::int64_t sequence)
{
    // The first rule for a sequence decides. Once a rule that is not "always" has fired, insert()
    // reports the sequence as present and the chunk is treated normally.
    for (const ChunkFaultRule& rule : m_faults) {
        if (rule.seq != sequence)
            continue;
        if (!rule.always && !m_fired.insert(sequence).second)
            return std::nullopt;
        return rule.fault;
    }
    return std::nullopt;
}

// A chunk when no transfer is open (the repeat of a complete package's last chunk aside).
PackageIntake::Verdict PackageIntake::Closed(const PackageChunk& chunk) const
{
    Verdict v;
    // Tells whether the last header can still explain the stray chunk. After a complete package of
    // three chunks m_nextSeq is 4, so sequence 4 means surplus bytes; other numbers get the
    // general message.
    const bool last = m_begun && !m_forgotten;
    if (last && m_size <= 0)
        v.violations.push_back("chunk after a package header of size " + std::to_string(m_size) +
                               ", which announces no package");
    else if (last && m_complete && chunk.sequence && *chunk.sequence == m_nextSeq)
        v.violations.push_back("chunk after the package was complete: more bytes than the "
                               "header's size (" +
                               std::to_string(m_size) + ")");
    else if (last && m_complete && !chunk.sequence)
        v.violations.push_back("chunk after the package was complete (" + std::to_string(m_size) +
                               " bytes), with no header of its own");
    else
        v.violations.push_back("chunk without a package header");
    return v;
}

// Returns the reason for refusing the chunk, or an empty string if it is acceptable. A repeat
// passes, because Take() has to acknowledge it again.
std::string PackageIntake::Refusal(const PackageChunk& chunk) const
{
    const std::uint8_t sum = ChunkChecksum(chunk.payload);
    if (sum != chunk.checksum)
        return "checksum mismatch: chunk says " + std::to_string(chunk.checksum) +
               ", payload sums to " + std::to_string(sum);
    if (chunk.sequence && Classify(*chunk.sequence) == Arrival::OutOfOrder)
        return "sequence " + std::to_string(*chunk.sequence) + " out of order, expected " +
               std::to_string(m_nextSeq);
    // Before the first chunk only the next one is in order: no repeat can come yet.
    if (m_received == 0 && m_open && chunk.payload[0] != '#')
        return "package does not begin with '#'";
    return {};
}

bool PackageIntake::TakePlain(const AckedChunkView& chunk)
{
    const auto whole = static_cast<std::int64_t>(kChunkPayloadSize);
    if (!m_open || !m_acks || !m_faults.empty() || chunk.sequence != m_nextSeq || m_received == 0 ||
        m_received + whole >= m_size || ChunkChecksum(chunk.payload) != chunk.checksum ||
        !m_file.Append(chunk.payload))
        return false;
    m_copySeen = false; // the transfer goes on
    m_received += whole;
    m_nextSeq = std::int64_t{chunk.sequence} + 1;
    return true;
}

PackageIntake::Verdict PackageIntake::Take(const PackageChunk& chunk)
{
    if (m_copySeen && BeginsAgain(chunk)) {
        // The header's copy was the sender's: it starts the same package again.
        Verdict v = Open(m_serverTag, static_cast<std::int32_t>(m_size));
        v.notes.push_back("the package begins again: its first chunk came after the header");
        Verdict taken = Take(chunk);
        v.ack = std::move(taken.ack);
        v.violations = std::move(taken.violations);
        v.notes.insert(v.notes.end(), taken.notes.begin(), taken.notes.end());
        v.errors.insert(v.errors.end(), taken.errors.begin(), taken.errors.end());
        return v;
    }
    const bool hasSeq = chunk.sequence.has_value();
    // The last chunk sent again after the package was complete: its acknowledgement was lost.
    const bool repeatAfterEnd = !IsOpen() && m_complete && !m_forgotten && hasSeq &&
                                Classify(*chunk.sequence) == Arrival::Repeat;
    if (!IsOpen() && !repeatAfterEnd)
        return Closed(chunk);
    Verdict v;
    if (hasSeq != m_acks) {
        v.violations.push_back(hasSeq ? "1029-byte chunk to an appliance of version 0"
                                      : "1025-byte chunk to an appliance that acknowledges chunks");
        if (m_acks)
            v.ack = std::string(kAckFailText);
        return v;
    }
    if (const std::string why = Refusal(chunk); !why.empty()) {
        v.violations.push_back(why);
        if (m_acks) {
            v.ack = std::string(kAckFailText); // refused: the sender sends it again
            return v;
        }
        // Without acknowledgements nothing is sent again: the package cannot be whole.
        m_damaged = true;
        Skip(v);
        return v;
    }
    m_copySeen = false; // in order: the transfer goes on
    if (!hasSeq) {
        if (m_damaged || !m_file.Error().empty() || !Store(chunk, v))
            Skip(v);
        return v;
    }
    const std::int64_t seq = *chunk.sequence;
    const std::optional<ChunkFault> fault = FaultFor(seq);
    if (fault == ChunkFault::RsFail || fault == ChunkFault::WrongSeq) {
        v.notes.push_back(fault == ChunkFault::RsFail ? "fault: RSFail" : "fault: wrong sequence");
        v.ack = fault == ChunkFault::RsFail ? std::string(kAckFailText) : BuildAckOk(seq - 1);
        return v;
    }
    if (Classify(seq) == Arrival::Repeat) {
        v.notes.push_back("repeat of the last chunk");
    } else if (!m_file.Error().empty() || !Store(chunk, v)) {
        v.notes.push_back("the package cannot be stored: " + m_file.Error());
        v.ack = std::string(kAckFailText);
        return v;
    }
    if (fault == ChunkFault::DropAck)
        v.notes.push_back("fault: acknowledgement dropped");
    else
        v.ack = BuildAckOk(seq);
    return v;
}

bool PackageIntake::Store(const PackageChunk& chunk, Verdict& v)
{
    // Cuts the last payload to what the header announced: with 1024-byte payloads and a size of
    // 3000, the third chunk gives 952 bytes and its remainder is ignored.
    const auto n = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(kChunkPayloadSize), m_size - m_received));
    // The last chunk counts only once the package is synced under its final name.
    const bool stored = m_file.Write(std::span(chunk.payload).first(n)) &&
                        (m_received + static_cast<std::int64_t>(n) < m_size || m_file.Finish());
    // The counters have not moved yet, so a failed chunk is still the expected one when it comes
    // again. Its error is listed once per package.
    if (!stored) {
        if (!m_reported)
            v.errors.push_back(m_file.Error());
        m_reported = true;
        return false;
    }
    m_received += static_cast<std::int64_t>(n);
    if (chunk.sequence)
        m_nextSeq = *chunk.sequence + std::int64_t{1};
    if (m_received == m_size) {
        m_open = false;
        m_complete = true;
        v.notes.push_back("package complete: " + m_file.FileName());
    }
    return true;
}

void PackageIntake::Skip(Verdict& v)
{
    // Advances as if the bytes had been stored, capped so that the count ends exactly at m_size;
    // reaching it closes the transfer and keeps the partial file.
    m_received +=
        std::min<std::int64_t>(static_cast<std::int64_t>(kChunkPayloadSize), m_size - m_received);
    if (m_received < m_size)
        return;
    Abandon();
    v.notes.push_back("package incomplete: kept as " + m_file.PartName());
}

void PackageIntake::Abandon()
{
    // The counters and header values stay, so Describe() can still show how far the package got.
    m_open = false;
    m_file.Abandon();
}

std::string PackageIntake::Progress() const
{
    return std::to_string(m_received) + " of " + std::to_string(m_size) + " bytes";
}

nlohmann::json PackageIntake::Describe() const
{
    // A null value means that no package header has arrived yet. The "damaged" and "error" keys
    // appear only when they apply.
    if (!m_begun)
        return nullptr;
    nlohmann::json out = {{"serverTag", m_serverTag},
                          {"size", m_size},
                          {"received", m_received},
                          {"complete", m_complete},
                          {"file", m_file.FileName()}};
    if (m_damaged)
        out["damaged"] = true;
    if (!m_file.Error().empty())
        out["error"] = m_file.Error();
    return out;
}
