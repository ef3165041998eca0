#include "PackageIntake.h"

#include <algorithm>

namespace {

std::string AckText(std::int32_t sequence)
{
    return BuildAckOk(sequence);
}

} // namespace

PackageIntake::PackageIntake(const ::Store& store, std::int32_t serverId,
                             std::vector<ChunkFaultRule> faults, bool acks)
    : m_store(store), m_serverId(serverId), m_faults(std::move(faults)), m_acks(acks)
{
}

PackageIntake::Verdict PackageIntake::Begin(std::int32_t serverTag, std::int32_t size)
{
    Verdict v;
    if (IsOpen()) {
        v.notes.push_back("previous package abandoned at " + Progress());
        Abandon();
    }
    m_begun = true;
    m_complete = false;
    m_serverTag = serverTag;
    m_size = size;
    m_received = 0;
    m_nextSeq = 1;
    m_fired.clear();
    m_fileName.clear();
    if (size <= 0) {
        // A package begins with '#', so it has at least one byte.
        v.violations.push_back("package header with size " + std::to_string(size));
        m_complete = true;
        return v;
    }
    m_open = true;
    m_file = m_store.NewPackage(m_serverId);
    m_fileName = m_file.FileName();
    if (!m_file.IsOpen())
        v.notes.push_back("cannot write " + m_fileName + " in the state folder");
    return v;
}

PackageIntake::Arrival PackageIntake::Classify(std::int32_t sequence) const
{
    if (sequence == m_nextSeq)
        return Arrival::Next;
    // The chunk just taken, sent again because its acknowledgement did not arrive.
    if (m_nextSeq > 1 && sequence == m_nextSeq - 1)
        return Arrival::Repeat;
    return Arrival::OutOfOrder;
}

std::optional<ChunkFault> PackageIntake::FaultFor(std::int32_t sequence)
{
    for (const ChunkFaultRule& rule : m_faults) {
        if (rule.seq != sequence)
            continue;
        if (!rule.always && !m_fired.insert(sequence).second)
            return std::nullopt;
        return rule.fault;
    }
    return std::nullopt;
}

PackageIntake::Verdict PackageIntake::Take(const PackageChunk& chunk)
{
    Verdict v;
    const bool hasSeq = chunk.sequence.has_value();
    const bool answer = m_acks && hasSeq;
    // The last chunk sent again after the package was complete: its acknowledgement was lost.
    const bool repeatAfterEnd =
        !IsOpen() && m_complete && hasSeq && Classify(*chunk.sequence) == Arrival::Repeat;
    if (!IsOpen() && !repeatAfterEnd) {
        v.violations.push_back(m_complete ? "chunk after the package was complete: more bytes "
                                            "than the header's size (" +
                                                std::to_string(m_size) + ")"
                                          : std::string("chunk without a package header"));
        return v;
    }
    if (hasSeq != m_acks)
        v.violations.push_back(hasSeq ? "1029-byte chunk to an appliance of version 0"
                                      : "1025-byte chunk to an appliance that acknowledges chunks");
    const std::uint8_t sum = ChunkChecksum(chunk.payload);
    if (sum != chunk.checksum) {
        v.violations.push_back("checksum mismatch: chunk says " + std::to_string(chunk.checksum) +
                               ", payload sums to " + std::to_string(sum));
        if (hasSeq) {
            if (answer)
                v.ack = std::string(kAckFailText);
            return v; // refused: the sender sends it again
        }
        // Without acknowledgements nothing is sent again: keep the bytes in their place.
    }
    if (!hasSeq) {
        Store(chunk, v);
        return v;
    }
    const std::int32_t seq = *chunk.sequence;
    const Arrival arrival = Classify(seq);
    if (arrival == Arrival::OutOfOrder) {
        v.violations.push_back("sequence " + std::to_string(seq) + " out of order, expected " +
                               std::to_string(m_nextSeq));
        if (answer)
            v.ack = std::string(kAckFailText);
        return v;
    }
    const std::optional<ChunkFault> fault = FaultFor(seq);
    if (fault == ChunkFault::RsFail || fault == ChunkFault::WrongSeq) {
        v.notes.push_back(fault == ChunkFault::RsFail ? "fault: RSFail" : "fault: wrong sequence");
        if (answer)
            v.ack = fault == ChunkFault::RsFail ? std::string(kAckFailText) : AckText(seq - 1);
        return v;
    }
    if (arrival == Arrival::Repeat)
        v.notes.push_back("repeat of the last chunk");
    else
        Store(chunk, v);
    if (fault == ChunkFault::DropAck)
        v.notes.push_back("fault: acknowledgement dropped");
    else if (answer)
        v.ack = AckText(seq);
    return v;
}

void PackageIntake::Store(const PackageChunk& chunk, Verdict& v)
{
    if (m_received == 0 && chunk.payload[0] != '#')
        v.violations.push_back("package does not begin with '#'");
    const auto n = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(kChunkPayloadSize), m_size - m_received));
    if (!m_file.Write(std::span(chunk.payload).first(n)))
        v.notes.push_back("cannot write " + m_fileName);
    m_received += static_cast<std::int64_t>(n);
    if (chunk.sequence)
        m_nextSeq = *chunk.sequence + 1;
    if (m_received < m_size)
        return;
    m_open = false;
    m_complete = true;
    if (m_file.Finish())
        v.notes.push_back("package complete: " + m_fileName);
    else
        v.notes.push_back("cannot store " + m_fileName);
}

void PackageIntake::Abandon()
{
    m_open = false;
    m_file.Abandon();
}

std::string PackageIntake::Progress() const
{
    return std::to_string(m_received) + " of " + std::to_string(m_size) + " bytes";
}

nlohmann::json PackageIntake::Describe() const
{
    if (!m_begun)
        return nullptr;
    return {{"serverTag", m_serverTag},
            {"size", m_size},
            {"received", m_received},
            {"complete", m_complete},
            {"file", m_fileName}};
}
