// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a page's Next does with the record, without the page: the texts its boxes hold go into
// their fields and the stored values are tested. The wizard's pages read their boxes into
// these inputs; kx20ctl builds the same inputs from a settings profile. Both get the same
// record and the same warnings.

#include <QString>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/ServerSettings.h"
#include "settings/FieldInput.h"
#include "settings/RecordChecks.h"

// The text of one edit box when Next is pressed, for the record field `field`.
struct BoxInput {
    std::string field;       // "hostName"
    QString text;            // as the box holds it, leading white space included
    QString name;            // the name beside the box, as warnings give it: "Computer Name"
    Echo echo = Echo::Shown; // Secret for a masked box
};
// A page's boxes, in any order. A field whose box is left out keeps its bytes.
using BoxInputs = std::vector<BoxInput>;

// Why Next stays on the page.
struct StoreProblem {
    std::string field; // the record field concerned
    QString message;   // the page's warning; empty when the page stays without one
    std::string box;   // the field whose box gets the focus; empty: the focus stays
};

struct StoreOutcome {
    ServerSettings record; // as Next leaves it, also when the page stays
    std::optional<StoreProblem> problem;
};

// The box of `field` among `boxes`, or nullptr.
const BoxInput* FindBox(const BoxInputs& boxes, std::string_view field);

// Stores the text of each of `fields` that has a box, in the order of `fields`, as the pages
// of `operation` take it (leading white space removed unless the field keeps it). Every text
// is converted and measured first: when one does not convert or does not fit, nothing at all
// is written and the problem names its box. The bytes after each NUL keep their values.
// `stored`, when given, receives the fields written.
std::optional<StoreProblem> StoreBoxTexts(std::int32_t operation,
                                          std::span<const char* const> fields,
                                          const BoxInputs& boxes, ServerSettings& record,
                                          const char* codePage,
                                          std::vector<std::string>* stored = nullptr);

// The first of `checks` that `record` fails, with its warning; its box gets the focus when its
// field is one of `stored`.
std::optional<StoreProblem> FirstStoredFailure(std::span<const RecordCheck> checks,
                                               const ServerSettings& record,
                                               const std::vector<std::string>& stored);

// Next of a page of `operation`: its boxes stored in `fields`' order (StoreBoxTexts), then
// the page's tests (FirstStoredFailure).
StoreOutcome StoreAndCheck(std::int32_t operation, std::span<const char* const> fields,
                           std::span<const RecordCheck> checks, const BoxInputs& boxes,
                           const ServerSettings& record, const char* codePage);
