// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The configuration file: the appliances one process emulates, each with the record it reports,
// the login it accepts, the results it gives and the faults it is told to commit.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/ServerSettings.h"

// How an appliance misbehaves when an acknowledged chunk with a chosen sequence number arrives.
enum class ChunkFault {
    DropAck,  // the chunk is taken, its acknowledgement is lost
    RsFail,   // "RSFail": the chunk is refused as damaged
    WrongSeq, // "RSOK:" with the sequence number before this one; the chunk is refused
};

struct ChunkFaultRule {
    std::int32_t seq = 0;
    ChunkFault fault = ChunkFault::DropAck;
    bool always = false; // false: only the first arrival of this chunk in a transfer
};

// The answers an appliance sends, for the short and stray reply faults.
enum class ReplyKind { Discovery, Login, Ack, Result };

struct Faults {
    std::vector<ChunkFaultRule> chunks;
    bool silentLogin = false;    // no answer to a login block
    bool silentSettings = false; // the settings message is neither applied nor answered
    bool silentAll = false;      // the appliance hears nothing
    std::map<ReplyKind, std::size_t> shortReplies; // only this many bytes of the answer are sent
    std::set<ReplyKind> strayReplies; // an unrelated datagram goes out just before the answer
    std::set<ReplyKind> twiceReplies; // the answer goes out twice
    // One answer of every N is held back and goes out just after the appliance's next answer.
    std::map<ReplyKind, int> heldBackReplies;
};

// The code of an operation that cannot be carried out (its record broke a rule, or its state
// could not be saved) unless the configuration gives one: the "unknown error" code of the
// operation's result messages where it has one, else 4.
std::int32_t DefaultFailureCode(std::int32_t operation);

struct OperationResult {
    std::int32_t code = 0;
    int delayMs = 0;
    std::optional<std::int32_t> failureCode; // none: DefaultFailureCode
};

struct ApplianceConfig {
    std::int32_t serverId = 0;
    std::string address;                    // dotted IPv4 address the appliance answers from
    std::optional<std::string> versionText; // bytes; none: the field stays zero (version 0)
    int discoveryReplies = 1;
    std::optional<std::string> user;     // bytes; with password the accepted login
    std::optional<std::string> password; // bytes
    ServerSettings record{};
    std::map<std::int32_t, OperationResult> results; // by operation code; others: 0 at once
    Faults faults;
};

struct Config {
    std::vector<ApplianceConfig> appliances;
};

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses and checks a configuration; throws ConfigError naming the entry at fault.
Config ParseConfig(const std::string& jsonText);

// Reads and parses the configuration file.
Config LoadConfig(const std::string& path);
