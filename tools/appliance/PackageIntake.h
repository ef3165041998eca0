#pragma once

// One appliance's side of a package transfer: the header opens it, chunks fill it in order
// until the header's size is reached, each acknowledged chunk is answered (or, by a fault,
// not). The package is written to the state folder as it arrives.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Config.h"
#include "Store.h"
#include "protocol/Messages.h"

class PackageIntake {
public:
    struct Verdict {
        std::optional<std::string> ack; // the acknowledgement text to send, if any
        std::vector<std::string> violations;
        std::vector<std::string> notes;
    };

    // `acks`: the appliance acknowledges chunks (its version is not 0).
    PackageIntake(const Store& store, std::int32_t serverId, std::vector<ChunkFaultRule> faults,
                  bool acks);

    Verdict Begin(std::int32_t serverTag, std::int32_t size);
    Verdict Take(const PackageChunk& chunk);

    // A transfer is open: its header came and not all its bytes yet.
    bool IsOpen() const { return m_open; }
    bool Acks() const { return m_acks; }
    // Ends an open transfer early; the file keeps its ".part" name.
    void Abandon();
    // The current or last transfer, for the state file.
    nlohmann::json Describe() const;
    // "<received> of <size> bytes".
    std::string Progress() const;

private:
    enum class Arrival { Next, Repeat, OutOfOrder };
    Arrival Classify(std::int32_t sequence) const;
    std::optional<ChunkFault> FaultFor(std::int32_t sequence);
    void Store(const PackageChunk& chunk, Verdict& verdict);

    const ::Store& m_store;
    std::int32_t m_serverId;
    std::vector<ChunkFaultRule> m_faults;
    bool m_acks;

    PackageFile m_file;
    bool m_begun = false;    // a header has come
    bool m_open = false;     // its bytes are still coming
    bool m_complete = false; // the last transfer reached its size
    std::int32_t m_serverTag = 0;
    std::int64_t m_size = 0;
    std::int64_t m_received = 0;
    std::int32_t m_nextSeq = 1;     // acknowledged mode: the sequence number expected next
    std::set<std::int32_t> m_fired; // sequence numbers whose one-time fault has happened
    std::string m_fileName;
};
