// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One emulated appliance: its record, the login it accepts, its package intake and the
// settings message with its result. It answers messages already routed to it and says what
// it would send; sockets and timing are the server's business.
//
// A record that breaks a rule, or whose operation cannot be carried out (no whole package
// before a setup, a disk service or a firmware update), is answered with the operation's failure
// code and changes nothing stored; so does one whose files cannot be saved.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "Config.h"
#include "PackageIntake.h"
#include "Store.h"
#include "protocol/Messages.h"

// A datagram the appliance sends, `delayMs` after the request that caused it.
struct Reply {
    std::vector<std::uint8_t> bytes;
    std::string kind; // for the trace: discovery-reply, settings-reply, ack, result, stray
    int delayMs = 0;
    nlohmann::json fields; // decoded, for the trace; null when there is no trace
};

// What handling one datagram led to.
struct Outcome {
    std::vector<Reply> replies;
    std::vector<std::string> violations;
    std::vector<std::string> notes;
    std::vector<std::string> errors; // the state folder failed (for stderr)
};

class Appliance {
public:
    // Takes the configuration saved by an earlier setup from `store` when there is one.
    // `tracing`: acknowledgements carry their decoded fields for the trace.
    Appliance(ApplianceConfig config, const Store& store, bool tracing);

    std::int32_t ServerId() const { return m_config.serverId; }
    const std::string& Address() const { return m_config.address; }
    int Version() const { return m_version; }
    bool IsNew() const { return FieldText(m_record.hostName).empty(); }
    // The appliance hears nothing at all (fault).
    bool IsDeaf() const { return m_config.faults.silentAll; }
    // The serverTag a wizard sends after hearing every reply to one discovery request.
    std::int64_t DiscoveryTag() const;
    // A settings header came and its record not yet.
    bool AwaitingRecord() const { return m_awaitingRecord; }
    void CancelRecord() { m_awaitingRecord = false; }

    // An acknowledged chunk that needs nothing but storing and its "RSOK" (no trace, no fault of
    // the answer, nothing held back): taken, and its sequence returned to be acknowledged.
    // Nothing, with nothing changed, for any other chunk: OnChunk checks and answers it.
    std::optional<std::int32_t> TakePlainChunk(const AckedChunkView& chunk);

    // A package header equal to the current transfer's: a copy, which keeps the transfer.
    bool IsCopyOfPackageHeader(const CommandHeader& header) const;

    Outcome OnDiscovery();
    // A select request named this appliance: a new exchange begins.
    void OnSelect() { m_packageSinceRecord = false; }
    Outcome OnLogin(const LoginBlock& login);
    Outcome OnPackageHeader(const CommandHeader& header);
    Outcome OnChunk(const PackageChunk& chunk);
    Outcome OnSettingsHeader(const CommandHeader& header);
    Outcome OnRecord(const ServerSettings& record);

private:
    // Adds a reply as the faults of its kind make it: cut short, after a stray datagram, twice,
    // or held back until the next answer. `fields`: its decoded fields, null without a trace.
    void Send(Outcome& out, ReplyKind kind, std::vector<std::uint8_t> bytes, std::string name,
              int delayMs, nlohmann::json fields);
    bool Accepts(const LoginBlock& login) const;
    OperationResult ResultFor(std::int32_t operation) const;
    // Why this record cannot be carried out: violations of the rules, and notes for an
    // operation the appliance cannot perform (an incomplete package).
    bool Acceptable(const ServerSettings& record, Outcome& out) const;
    // Writes the files with the decoded state; false (with the error) when they cannot be.
    bool Save(std::vector<StateFile> files, Outcome& out);
    void SaveState(Outcome& out) { Save({}, out); }

    ApplianceConfig m_config;
    const Store& m_store;
    ServerSettings m_record;
    int m_version = 0;
    PackageIntake m_intake;
    bool m_bTracing;
    bool m_bPlainAcks;             // acknowledgements that need no trace and no fault of their own
    bool m_awaitingRecord = false; // a settings header came, its record not yet
    bool m_packageSinceRecord = false; // a package header came since the last record or select
    std::map<ReplyKind, std::int64_t> m_answers; // answers made, by kind (for held-back ones)
    std::vector<Reply> m_held;                   // held back until the next answer
    nlohmann::json m_lastReceived = nlohmann::json::object();
};
