// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One appliance's side of a package transfer: the header opens it, chunks fill it in order
// until the header's size is reached, each acknowledged chunk is answered (or, by a fault,
// not). The package is written to the state folder as it arrives.
//
// A chunk that breaks a rule (wrong kind for the appliance, bad checksum, out of order, a
// package that does not begin with '#') is stored nowhere: acknowledged chunks are answered
// "RSFail" and not counted, so the sender sends them again; without acknowledgements nothing
// comes again, so the package can no longer be whole. A chunk that cannot be written is
// answered "RSFail" too, and so is every later one of that transfer: it never completes. The
// last chunk is acknowledged only once the package is synced under its final name.
//
// A header equal to the current transfer's (the open one, or the complete one no settings
// message has taken yet: same size and tag) is a copy, which a network can deliver late: the
// transfer goes on. Only the sender starting the same package again sends one too, so after a
// copy the package's first chunk (sequence 1, or one beginning with '#' after a complete
// unacknowledged package) begins it again; any other header begins a new transfer.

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
        std::vector<std::string> errors; // the state folder failed (for stderr)
        bool copy = false; // Begin: the header was a copy, the current transfer goes on
    };

    // `acks`: the appliance acknowledges chunks (its version is not 0).
    PackageIntake(const Store& store, std::int32_t serverId, std::vector<ChunkFaultRule> faults,
                  bool acks);

    Verdict Begin(std::int32_t serverTag, std::int32_t size);
    // A header with these fields is a copy of the current transfer's: Begin keeps it.
    bool IsCopyOfCurrent(std::int32_t serverTag, std::int32_t size) const;
    Verdict Take(const PackageChunk& chunk);
    // Takes an acknowledged chunk that needs nothing but storing, without a verdict to build:
    // the next one in order with the right sum, neither the first (it must begin with '#') nor
    // the last (it finishes the file), no fault rule set, and room in what is pending. False,
    // with nothing changed, for any other chunk: Take checks and reports it.
    bool TakePlain(const AckedChunkView& chunk);

    // A transfer is open: its header came and not all its bytes yet.
    bool IsOpen() const { return m_open; }
    // The last transfer reached its size and is stored under its final name.
    bool IsComplete() const { return m_complete; }
    bool Acks() const { return m_acks; }
    // Ends an open transfer early; the file keeps its ".part" name.
    void Abandon();
    // The package was taken by a settings message: a chunk after it has no header.
    void Forget()
    {
        m_forgotten = true;
        m_copySeen = false;
    }
    // The current or last transfer, for the state file.
    nlohmann::json Describe() const;
    // "<received> of <size> bytes".
    std::string Progress() const;

private:
    enum class Arrival { Next, Repeat, OutOfOrder };
    // Starts a new transfer of `size` bytes.
    Verdict Open(std::int32_t serverTag, std::int32_t size);
    // After a copy of the header: the chunk can only be the package's first, sent again.
    bool BeginsAgain(const PackageChunk& chunk) const;
    Arrival Classify(std::int64_t sequence) const;
    std::optional<ChunkFault> FaultFor(std::int64_t sequence);
    Verdict Closed(const PackageChunk& chunk) const;
    // Why the chunk breaks a rule, or empty when it does not.
    std::string Refusal(const PackageChunk& chunk) const;
    // Writes the chunk; at the header's size the package is finished. False when the state
    // folder failed: the chunk is not counted.
    bool Store(const PackageChunk& chunk, Verdict& verdict);
    // Counts a chunk without acknowledgement that was not stored; at the header's size the
    // transfer ends, incomplete.
    void Skip(Verdict& verdict);

    const ::Store& m_store;
    std::int32_t m_serverId;
    std::vector<ChunkFaultRule> m_faults;
    bool m_acks;

    PackageFile m_file;
    bool m_begun = false;     // a header has come
    bool m_open = false;      // its bytes are still coming
    bool m_complete = false;  // the last transfer reached its size and was stored
    bool m_forgotten = false; // a settings message took the last transfer
    bool m_damaged = false;   // a chunk without acknowledgement was refused: it will not come again
    bool m_reported = false;  // the state folder's failure went to stderr
    bool m_copySeen = false;  // a copy of the header came, and no chunk that continues since
    std::int32_t m_serverTag = 0;
    std::int64_t m_size = 0;
    std::int64_t m_received = 0;
    std::int64_t m_nextSeq = 1;     // acknowledged mode: the sequence number expected next
    std::set<std::int64_t> m_fired; // sequence numbers whose one-time fault has happened
};
