// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every appliance hears every request (they are all broadcasts). The dispatcher tells the
// messages apart by size and first word, checks what the wire formats fix, and hands each
// message to the appliance it is meant for: discovery to all, the rest to the one the last
// select request named.

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Appliance.h"

struct Outgoing {
    std::size_t appliance; // index of the sender
    Reply reply;
};

struct Handling {
    const char* kind = "unknown";          // the message it is, for the trace and stderr
    std::optional<std::int32_t> appliance; // the serverId it was handled by, if any
    nlohmann::json line;                   // trace line of the datagram (only when tracing)
    std::vector<Outgoing> out;             // in the order they were made
    std::vector<std::string> violations;   // also listed in `line`
    std::vector<std::string> errors;       // the state folder failed (for stderr)
};

class Dispatcher {
public:
    // `tracing`: every datagram gets its trace line with decoded fields and notes; without
    // it none is built (the checks and their violations are the same).
    Dispatcher(std::vector<std::unique_ptr<Appliance>> appliances, bool tracing);

    Handling Handle(std::span<const std::uint8_t> datagram);

    // An acknowledged chunk that needs nothing but storing and its "RSOK", taken at the cost of
    // a plain responder: which appliance answers, and the sequence. Nothing, with nothing
    // changed, for every other datagram, which Handle then checks and answers.
    struct PlainAck {
        std::size_t appliance;
        std::int32_t sequence;
    };
    std::optional<PlainAck> TakePlainChunk(std::span<const std::uint8_t> datagram);

    std::size_t Count() const { return m_appliances.size(); }
    const Appliance& At(std::size_t i) const { return *m_appliances[i]; }

private:
    enum class Selection { None, Here, Elsewhere };

    void Discovery(std::span<const std::uint8_t> datagram, Handling& h);
    void Select(std::span<const std::uint8_t> datagram, Handling& h);
    void Header(std::span<const std::uint8_t> datagram, Handling& h);
    // A settings header must be followed by its record: any other datagram for the appliances
    // breaks the rule (a discovery request may come from another PC at any time, and a copy
    // of the package header from the network).
    void CheckRecordFollows(std::span<const std::uint8_t> datagram, Handling& h);
    void CheckTag(const Appliance& a, std::int32_t tag, const char* what, Handling& h);
    // The selected appliance, or nothing (with the violation or note that says why).
    Appliance* Selected(const std::string& what, Handling& h);
    void Take(std::size_t index, Outcome outcome, Handling& h);
    std::string OwnerOfWord(std::int32_t word) const;
    // Notes are a list: several steps may add to the same line.
    void AddNote(Handling& h, const std::string& note) const;

    std::vector<std::unique_ptr<Appliance>> m_appliances;
    bool m_tracing;
    Selection m_selection = Selection::None;
    std::size_t m_selected = 0;
    std::optional<std::size_t> m_recordDue; // the appliance whose settings header came last
};
